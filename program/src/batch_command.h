// batch_command.h: the command line of kelvador --batch: the number of
// jobs, the record end, the output folder and the sources.
#ifndef KELVADOR_PROGRAM_BATCH_COMMAND_H
#define KELVADOR_PROGRAM_BATCH_COMMAND_H

#include <string>
#include <vector>

namespace kelvador::program {

// The most jobs a batch runs at once.
inline constexpr unsigned most_jobs = 1024;

struct BatchCommand {
  // -j N, --jobs=N; 0 when not given.
  unsigned jobs = 0;
  // The --record-end word as each conversion is given it; empty when not
  // given.
  std::string record_end;
  std::string outdir;
  std::vector<std::string> sources;
};

// Reads the words after --batch: -j N, -jN, --jobs=N, --jobs N and
// --record-end=END, --record-end END anywhere before "--", the first other
// word the output folder, the rest the sources. False, with the reason in
// error, for a wrong option or value, or no folder or no source.
bool parse_batch_command(const std::vector<std::string>& words, BatchCommand& command, std::string& error);

// The usage line of the batch form.
extern const char* const batch_usage;

}  // namespace kelvador::program

#endif
