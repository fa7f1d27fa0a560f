// command_line.h: the option words that may stand before the three
// positional arguments of a conversion (--record-end), and the positional
// arguments after them.
#ifndef KELVADOR_PROGRAM_COMMAND_LINE_H
#define KELVADOR_PROGRAM_COMMAND_LINE_H

#include <string>
#include <vector>

#include "dem/demout.h"

namespace kelvador::program {

struct CommandLine {
  // The arguments after the option words, in their order.
  std::vector<std::string> positional;
  dem::DemRecordEnd record_end = dem::DemRecordEnd::crlf;
};

// Takes --record-end=VALUE and --record-end VALUE (crlf, lf or none) from
// the front of arguments; the first other word and all after it are
// positional. False, with the reason in error, for a value that is missing
// or not one of the three.
bool parse_command_line(const std::vector<std::string>& arguments, CommandLine& line, std::string& error);

}  // namespace kelvador::program

#endif
