// guarded_run.h: one conversion as the program runs it, with nothing thrown
// getting past it.
#ifndef KELVADOR_PROGRAM_GUARDED_RUN_H
#define KELVADOR_PROGRAM_GUARDED_RUN_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kelvador::program {

// Called before each line the run writes on errors: where errors and the
// console go to one file, it ends the console's line there when its last
// byte did not, so that the line begins on its own. May be empty.
using ErrorLineStart = std::function<void()>;

// For a run that is given no cell identifier: chooses it once the
// transfer is found, from the path its modules' names follow (a path
// ending in its base name). False, with the reason, when no cell module
// can be chosen; the run then fails with that reason. The run shows no
// usage text and no prompt for it.
using CellIdChoice = std::function<bool(const std::string& prefix, std::string& cell_id, std::string& reason)>;

// run_sequence, where whatever escapes the run (an allocation that failed,
// above all) ends it with a reason on errors and the failure exit code,
// never with an abort.
int guarded_run(const std::vector<std::string>& arguments, std::FILE* input, std::FILE* console,
                std::FILE* errors, const ErrorLineStart& error_line_start = {},
                const CellIdChoice& cell_id_choice = {});

}  // namespace kelvador::program

#endif
