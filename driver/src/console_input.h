// console_input.h: the answers to the prompts.
#ifndef KELVADOR_DRIVER_CONSOLE_INPUT_H
#define KELVADOR_DRIVER_CONSOLE_INPUT_H

#include <cstddef>
#include <cstdio>
#include <string>

// The longest answer a prompt takes: 1 MiB.
inline constexpr std::size_t longest_word = std::size_t{1} << 20;

// Reads one whitespace-delimited word into word: leading blanks and line
// ends are skipped, the word ends at the next one or at a byte 0 (which is
// consumed). Empty when the input ends first. False when the word runs
// longer than longest_word: the input cannot be an answer.
bool read_word(std::FILE* input, std::string& word);

#endif
