// batch_worker.h: one source of a batch, converted in a process forked for
// it, exactly as a single run converts it, in a private working folder.
#ifndef KELVADOR_PROGRAM_BATCH_WORKER_H
#define KELVADOR_PROGRAM_BATCH_WORKER_H

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace kelvador::program {

// What the forked process is handed.
struct WorkerPlan {
  // The source and the DEM's name without ".dem", both absolute.
  std::string source;
  std::string output;
  // The --record-end word, or empty.
  std::string record_end;
  // The write end of a pipe on which the worker tells the batch the path
  // of the private working folder it makes for itself.
  int folder_report = -1;
  // The log, open for writing: standard output and error go there.
  int log = -1;
  // The batch's process, and the signal mask the conversion runs with.
  pid_t batch = 0;
  sigset_t run_mask{};
};

// In the forked process: ends with the batch; makes its private working
// folder, tells the batch its path and works there (its temporary files
// there too); takes the log as its standard output and error and /dev/null
// as its input; converts the source with the cell id its transfer holds,
// removes the folder and exits with the run's code.
[[noreturn]] void run_worker(const WorkerPlan& plan);

}  // namespace kelvador::program

#endif
