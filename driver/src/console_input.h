// console_input.h: the answers to the prompts.
#ifndef KELVADOR_DRIVER_CONSOLE_INPUT_H
#define KELVADOR_DRIVER_CONSOLE_INPUT_H

#include <cstdio>
#include <string>

// Reads one whitespace-delimited word: leading blanks and line ends are
// skipped, the word ends at the next one. Empty when the input ends first.
// Like a C text, the word stops at a byte 0 inside it.
std::string read_word(std::FILE* input);

#endif
