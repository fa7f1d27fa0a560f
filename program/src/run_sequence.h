// run_sequence.h: one conversion from the command line to the finished DEM.
#ifndef KELVADOR_PROGRAM_RUN_SEQUENCE_H
#define KELVADOR_PROGRAM_RUN_SEQUENCE_H

#include <cstdio>
#include <string>
#include <vector>

namespace kelvador::program {

// Runs one conversion with the command-line arguments (program name left
// out), prompting on input for those missing and printing on console;
// notes beyond the console text go to errors. Gives back the exit code: 0
// only when nothing went wrong.
int run_sequence(const std::vector<std::string>& arguments, std::FILE* input, std::FILE* console,
                 std::FILE* errors);

}  // namespace kelvador::program

#endif
