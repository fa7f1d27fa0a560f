// one_line_text.h: texts from outside (file and member names, libarchive's
// words) made fit for one line of a reason on a terminal.
#ifndef KELVADOR_PROGRAM_ONE_LINE_TEXT_H
#define KELVADOR_PROGRAM_ONE_LINE_TEXT_H

#include <string>
#include <string_view>

namespace kelvador::program {

// text with every control character (bytes 0 to 31 and 127) written as an
// escape: \n, \r, \t, or \xHH (\x1b for escape). Every other byte stays.
std::string escaped_controls(std::string_view text);

}  // namespace kelvador::program

#endif
