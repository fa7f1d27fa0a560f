/*
 * Turns the command line into a SampleRequest that starts out with the defaults. Options are
 * applied as they are met, while the other arguments are collected and then read by position. Each
 * positional helper either stores its value and returns true or sets error and returns false, and
 * the first failure ends the parse.
 */
#include "sample_arguments.h"

#include <charconv>
#include <cstdint>

namespace sample {
namespace {

// The whole text as a decimal number, nothing before or after it.
template <typename Number>
bool whole_number(const std::string& text, Number& value) {
  // from_chars skips no spaces and accepts no plus sign. It stops at the first character it cannot
  // use, so "12x" is refused because stop is not at the end, and a number too large for the type
  // is refused through result.
  const char* end = text.data() + text.size();
  auto [stop, result] = std::from_chars(text.data(), end, value);
  return result == std::errc() && stop == end && !text.empty();
}

bool size_argument(const std::string& text, int limit, const char* what, int& value, std::string& error) {
  // The number is stored before its range is checked, so value may be out of range after a
  // failure; the parser then drops the whole request.
  if (whole_number(text, value) && value >= 1 && value <= limit) return true;
  error = std::string(what) + " must be a whole number from 1 to " + std::to_string(limit) + ", not '" + text + "'";
  return false;
}

bool seed_argument(const std::string& text, std::uint64_t& seed, std::string& error) {
  if (whole_number(text, seed)) return true;
  error = "SEED must be a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not '" + text + "'";
  return false;
}

bool folder_argument(const std::string& text, std::string& folder, std::string& error) {
  if (!text.empty()) {
    folder = text;
    return true;
  }
  error = "the folder name is empty";
  return false;
}

// The base name starts every file name, so it cannot hold a folder.
bool base_argument(const std::string& text, std::string& base, std::string& error) {
  // Only '/' and an empty name are refused.
  if (!text.empty() && text.find('/') == std::string::npos) {
    base = text;
    return true;
  }
  error = "the base name must be a plain file name prefix, not '" + text + "'";
  return false;
}

bool apply_positional(const std::vector<std::string>& positional, SampleRequest& request, std::string& error) {
  SampleParameters& params = request.params;
  std::size_t count = positional.size();
  if (count > 5) {
    error = "too many arguments";
    return false;
  }
  // Each test runs only if its argument was given, so those left out at the end keep their
  // defaults. With "500 400" only rows and columns change.
  if (count > 0 && !size_argument(positional[0], max_rows, "ROWS", params.rows, error)) return false;
  if (count > 1 && !size_argument(positional[1], max_columns, "COLUMNS", params.columns, error)) return false;
  if (count > 2 && !seed_argument(positional[2], params.seed, error)) return false;
  if (count > 3 && !folder_argument(positional[3], request.folder, error)) return false;
  return count <= 4 || base_argument(positional[4], params.base, error);
}

}  // namespace

std::optional<SampleRequest> parse_sample_arguments(const std::vector<std::string>& args, std::string& error) {
  SampleRequest request;
  std::vector<std::string> positional;
  for (const std::string& arg : args) {
    if (arg == "--fill") {
      request.params.fill_ends = true;
    } else if (arg == "--float") {
      // Options may stand anywhere, also between positional arguments, as in "300 --float 250".
      request.params.real_cells = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Negative numbers end here too: "-5" is reported as an unknown option and not as a bad
      // size. A lone "-" or an empty argument counts as positional.
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (!apply_positional(positional, request, error)) return std::nullopt;
  return request;
}

}  // namespace sample
