// option_words.h: the words kelvador answers instead of converting, when one
// of them is its one and only argument: --help, -h and --version, and any
// other word that looks like an option, which it refuses.
#ifndef KELVADOR_PROGRAM_OPTION_WORDS_H
#define KELVADOR_PROGRAM_OPTION_WORDS_H

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kelvador::program {

// The usage text of --help.
extern const char* const help_text;

// When the arguments are one option word: its answer printed on console,
// and the exit code; for a word that looks like an option ("-v",
// "--helpp") and names no file, "unknown option" on errors and the
// failure exit code. Nothing otherwise: the run converts.
std::optional<int> answer_option_word(const std::vector<std::string>& arguments, std::FILE* console,
                                      std::FILE* errors);

}  // namespace kelvador::program

#endif
