// run_sequence.h: one conversion from the command line to the finished DEM.
#ifndef KELVADOR_PROGRAM_RUN_SEQUENCE_H
#define KELVADOR_PROGRAM_RUN_SEQUENCE_H

#include <cstdio>
#include <string>
#include <vector>

#include "program/guarded_run.h"

namespace kelvador::program {

// The streams of a run.
struct RunStreams {
  // Where the prompts' answers come from.
  std::FILE* input = nullptr;
  // The console text: standard output.
  std::FILE* console = nullptr;
  // Notes beyond the console text, why a run failed above all: standard
  // error.
  std::FILE* errors = nullptr;
  // Called before each line on errors; may be empty.
  ErrorLineStart error_line_start;
  // Chooses the cell identifier instead of the third argument; may be
  // empty.
  CellIdChoice cell_id_choice;
};

// Runs one conversion with the command-line arguments (program name left
// out), prompting on input for those missing and printing on console.
// Gives back the exit code: 0 only when nothing went wrong.
int run_sequence(const std::vector<std::string>& arguments, const RunStreams& streams);

}  // namespace kelvador::program

#endif
