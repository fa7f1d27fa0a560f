// batch_supervision.h: the workers of a batch: started up to the number of
// jobs, each source's result taken when its worker ends, and on a signal
// that would end the batch every worker stopped and its folder removed.
#ifndef KELVADOR_PROGRAM_BATCH_SUPERVISION_H
#define KELVADOR_PROGRAM_BATCH_SUPERVISION_H

#include <string>
#include <vector>

#include "batch_progress.h"

namespace kelvador::program {

// What the workers are given alike.
struct BatchPlan {
  // The output folder as the user named it, and absolute.
  std::string outdir;
  std::string absolute_outdir;
  // The --record-end word, or empty.
  std::string record_end;
  unsigned jobs = 1;
};

// Converts every source that has a name, jobs at a time, noting each
// result in sources and telling progress. Returns when all have ended;
// a signal that would end the process stops the workers, removes their
// folders and then ends the process by that signal.
void supervise_batch(const BatchPlan& plan, std::vector<BatchSource>& sources, BatchProgress& progress);

}  // namespace kelvador::program

#endif
