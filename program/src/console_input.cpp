/*
 * Reads answers byte by byte, so that input after one answer stays for the next.
 */
#include "console_input.h"

#include <cctype>

namespace kelvador::program {

WordRead read_word(std::FILE* input, std::string& word) {
  word.clear();
  int ch = std::getc(input);
  while (ch != EOF && std::isspace(ch) != 0) ch = std::getc(input);
  if (ch == EOF) return WordRead::input_ended;
  while (ch != EOF && ch != '\0' && std::isspace(ch) == 0) {
    // Tested before the byte is added: a word of exactly longest_answer bytes is still accepted.
    if (word.size() == longest_answer) return WordRead::too_long;
    word += static_cast<char>(ch);
    ch = std::getc(input);
  }
  if (ch != EOF && ch != '\0') std::ungetc(ch, input);
  return WordRead::answered;
}

}  // namespace kelvador::program
