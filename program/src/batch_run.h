// batch_run.h: kelvador --batch: many transfers in one command, each
// converted as a single run converts it, in parallel.
#ifndef KELVADOR_PROGRAM_BATCH_RUN_H
#define KELVADOR_PROGRAM_BATCH_RUN_H

#include <cstdio>
#include <string>
#include <vector>

namespace kelvador::program {

// Whether the arguments (program name left out) ask for a batch: their
// first word is --batch.
bool is_batch(const std::vector<std::string>& arguments);

// Runs the batch the arguments after --batch describe, telling on errors
// (standard error); the exit code: 0 when every source converted.
int batch_run(const std::vector<std::string>& arguments, std::FILE* errors);

}  // namespace kelvador::program

#endif
