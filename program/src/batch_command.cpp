/*
 * Reads the batch command line in one pass from left to right. parse_batch_command sorts words
 * into options, output folder and sources, while Reading holds the position and consumes an option
 * together with its value. The first wrong option ends the pass, which can leave the command
 * partly filled. An option given twice keeps its last value.
 */
#include "batch_command.h"

#include <algorithm>
#include <string_view>

#include "command_line.h"
#include "one_line_text.h"

namespace kelvador::program {

const char* const batch_usage = "kelvador --batch [-j N] [--record-end=crlf|lf|none] OUTDIR SOURCE...";

namespace {

// A whole number of jobs from 1 to most_jobs.
bool jobs_of(std::string_view text, unsigned& jobs, std::string& error) {
  // Four digits hold every number of jobs; more cannot be one.
  const bool digits = !text.empty() && text.size() <= 4 &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  unsigned value = 0;
  // Text that fails the digit check is read as empty, so value stays 0 and the range test below
  // refuses it just as it refuses a real 0. With at most four digits the value cannot pass 9999,
  // so it cannot overflow.
  for (const char c : digits ? text : std::string_view()) value = value * 10 + static_cast<unsigned>(c - '0');
  if (value >= 1 && value <= most_jobs) {
    jobs = value;
    return true;
  }
  error = "-j takes a whole number of jobs from 1 to " + std::to_string(most_jobs) + ", not '" +
          escaped_controls(text) + "'";
  return false;
}

// The --record-end word (and its value, when it is a word of its own),
// checked as a conversion reads it.
bool record_end_of(const std::vector<std::string>& option, std::string& record_end, std::string& error) {
  // Only the parser's verdict is wanted; line itself is dropped.
  CommandLine line;
  if (!parse_command_line(option, line, error)) return false;
  // Either spelling ends up as one word: "--record-end" and "lf" become "--record-end=lf".
  record_end = option.size() == 2 ? option[0] + "=" + option[1] : option[0];
  return true;
}

// The position in words and where results go. It holds references, so words, command and error
// must outlive it; next is the index of the first word not yet consumed.
struct Reading {
  const std::vector<std::string>& words;
  std::size_t next = 0;
  BatchCommand& command;
  std::string& error;

  bool needs_value(std::string_view option) {
    // Checks only that a word follows, not what it looks like: in "-j --record-end" the second
    // word is taken as the number, and jobs_of refuses it.
    if (next + 1 < words.size()) return true;
    error = std::string(option) + " needs a value";
    return false;
  }

  // One option word (and its value); false when it is wrong.
  bool take_option() {
    const std::string& word = words[next];
    if (word == "-j" || word == "--jobs") {
      if (!needs_value(word)) return false;
      // next moves past both words before the value is checked, hence the index next - 1 below.
      next += 2;
      return jobs_of(words[next - 1], command.jobs, error);
    }
    if (word.starts_with("--jobs=")) return jobs_of(words[next++].substr(7), command.jobs, error);
    // A bare "-j" was handled above, so something follows the two letters here: "-j8" passes on
    // "8", and "-j=8" passes on "=8", which is refused.
    if (word.starts_with("-j")) return jobs_of(words[next++].substr(2), command.jobs, error);
    if (word == "--record-end") {
      if (!needs_value(word)) return false;
      next += 2;
      return record_end_of({words[next - 2], words[next - 1]}, command.record_end, error);
    }
    if (word.starts_with("--record-end=")) return record_end_of({words[next++]}, command.record_end, error);
    error = "unknown option " + escaped_controls(word) + " (put -- before a source whose name begins with -)";
    return false;
  }

};

}  // namespace

bool parse_batch_command(const std::vector<std::string>& words, BatchCommand& command, std::string& error) {
  Reading reading{words, 0, command, error};
  bool options_ended = false;
  bool has_outdir = false;
  while (reading.next < words.size()) {
    const std::string& word = words[reading.next];
    // Only the first "--" ends the options; a second one is taken as a folder or source. A lone
    // "-" is never an option, because of the size test below.
    if (!options_ended && word == "--") {
      options_ended = true;
      ++reading.next;
    } else if (!options_ended && word.size() > 1 && word.front() == '-') {
      if (!reading.take_option()) return false;
    } else if (!has_outdir) {
      command.outdir = word;
      has_outdir = true;
      ++reading.next;
    } else {
      command.sources.push_back(word);
      ++reading.next;
    }
  }
  if (has_outdir && !command.outdir.empty() && !command.sources.empty()) return true;
  // outdir is empty both when no folder was given and when an empty word was, so has_outdir tells
  // the two apart.
  if (has_outdir && command.outdir.empty()) {
    error = "--batch needs an output folder, not an empty name: " + std::string(batch_usage);
    return false;
  }
  error = std::string(!has_outdir ? "--batch needs an output folder and at least one source"
                                             : "--batch needs at least one source after the output folder") +
          ": " + batch_usage;
  return false;
}

}  // namespace kelvador::program
