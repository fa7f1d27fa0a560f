// console_input.h: the answers to the prompts.
#ifndef KELVADOR_PROGRAM_CONSOLE_INPUT_H
#define KELVADOR_PROGRAM_CONSOLE_INPUT_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace kelvador::program {

// The longest answer a prompt takes: 1 MiB.
inline constexpr std::size_t longest_answer = std::size_t{1} << 20;

// How reading an answer ended.
enum class WordRead {
  answered,     // a word, perhaps empty (a byte 0), perhaps ended by the end of input
  input_ended,  // the input ended before any byte of a word
  too_long,     // the word runs longer than longest_answer: it cannot be an answer
};

// Reads one whitespace-delimited word into word: leading blanks and line
// ends are skipped, the word ends at the next one or at a byte 0 (which is
// consumed), or at the end of the input.
WordRead read_word(std::FILE* input, std::string& word);

}  // namespace kelvador::program

#endif
