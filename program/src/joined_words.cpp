/*
 * Puts a separator before every word but the first: three words get ", " and then the last joint.
 * An empty list gives an empty text.
 */
#include "joined_words.h"

namespace kelvador::program {

std::string joined(const std::vector<std::string>& words, std::string_view last_joint) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i + 1 == words.size() && i > 0) {
      text += ' ';
      text += last_joint;
      text += ' ';
    } else if (i > 0) {
      text += ", ";
    }
    text += words[i];
  }
  return text;
}

}  // namespace kelvador::program
