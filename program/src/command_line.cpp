/*
 * Walks the arguments from the front with next as the index of the first word not yet taken,
 * moving it by two for a separate value and by one for a value after '='. Each value goes through
 * record_end_of, so a repeated option overwrites the earlier choice. On a failure positional is
 * left as the caller passed it.
 */
#include "command_line.h"

#include <cstddef>
#include <string_view>

namespace kelvador::program {

namespace {

constexpr std::string_view record_end_option = "--record-end";

bool record_end_of(std::string_view value, dem::DemRecordEnd& record_end, std::string& error) {
  if (value == "crlf") {
    record_end = dem::DemRecordEnd::crlf;
  } else if (value == "lf") {
    record_end = dem::DemRecordEnd::lf;
  } else if (value == "none") {
    record_end = dem::DemRecordEnd::none;
  } else {
    error = "--record-end takes crlf, lf or none, not '" + std::string(value) + "'";
    return false;
  }
  return true;
}

}  // namespace

bool parse_command_line(const std::vector<std::string>& arguments, CommandLine& line, std::string& error) {
  std::size_t next = 0;
  while (next < arguments.size()) {
    const std::string_view word = arguments[next];
    std::string_view value;
    if (word == record_end_option) {
      if (next + 1 == arguments.size()) {
        error = "--record-end needs a value: crlf, lf or none";
        return false;
      }
      value = arguments[next + 1];
      next += 2;
    } else if (word.starts_with(record_end_option) && word[record_end_option.size()] == '=') {
      // The bare option was matched above, so the index tested for '=' is inside word.
      // "--record-end=" gives an empty value, which record_end_of refuses.
      value = word.substr(record_end_option.size() + 1);
      next += 1;
    } else {
      break;
    }
    if (!record_end_of(value, line.record_end, error)) return false;
  }
  line.positional.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  return true;
}

}  // namespace kelvador::program
