// guarded_run.h: one conversion as the program runs it, with nothing thrown
// getting past it.
#ifndef KELVADOR_PROGRAM_GUARDED_RUN_H
#define KELVADOR_PROGRAM_GUARDED_RUN_H

#include <cstdio>
#include <string>
#include <vector>

namespace kelvador::program {

// run_sequence, where whatever escapes the run (an allocation that failed,
// above all) ends it with a reason on errors and the failure exit code,
// never with an abort.
int guarded_run(const std::vector<std::string>& arguments, std::FILE* input, std::FILE* console,
                std::FILE* errors);

}  // namespace kelvador::program

#endif
