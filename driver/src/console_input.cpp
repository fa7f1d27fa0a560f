/*
 * Takes one word off the stream; what follows a byte 0 is consumed up to the next blank but
 * dropped.
 */
#include "console_input.h"

#include <cctype>

std::string read_word(std::FILE* input) {
  int ch = std::getc(input);
  while (ch != EOF && std::isspace(ch) != 0) ch = std::getc(input);
  std::string word;
  bool cut = false;
  while (ch != EOF && std::isspace(ch) == 0) {
    if (ch == '\0') cut = true;
    if (!cut) word += static_cast<char>(ch);
    ch = std::getc(input);
  }
  // The delimiter goes back for the next read.
  if (ch != EOF) std::ungetc(ch, input);
  return word;
}
