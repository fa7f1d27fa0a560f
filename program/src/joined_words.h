// joined_words.h: words listed as a sentence lists them.
#ifndef KELVADOR_PROGRAM_JOINED_WORDS_H
#define KELVADOR_PROGRAM_JOINED_WORDS_H

#include <string>
#include <string_view>
#include <vector>

namespace kelvador::program {

// "a", "a and b", "a, b and c"; with "or" as last_joint, "a, b or c".
std::string joined(const std::vector<std::string>& words, std::string_view last_joint);

}  // namespace kelvador::program

#endif
