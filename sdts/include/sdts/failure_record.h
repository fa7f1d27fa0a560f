// failure_record.h: why a run fails: every reason its steps give, with
// whose it is, and what follows from them for the run's end.
#ifndef KELVADOR_SDTS_FAILURE_RECORD_H
#define KELVADOR_SDTS_FAILURE_RECORD_H

#include <string>
#include <string_view>

namespace kelvador::sdts {

// Whose a reason is.
enum class FailureKind {
  // The transfer's or the request's: a module missing or damaged, a grid
  // out of range, a wrong answer. The run goes the way it always has.
  transfer,
  // The machine's: a read or write the system failed, memory refused, a
  // module the machine could not open. Its reason wins over the others.
  machine,
  // After a whole DEM: standard output could not be written, or the DEM
  // not put in place. The DEM is kept all the same.
  output,
};

// The reasons of one run.
class FailureRecord {
 public:
  // Notes reason of kind. The reason told is the first of the machine's,
  // or when there is none the first of all.
  void note(FailureKind kind, std::string reason);

  // Whether no reason was noted: the run is complete.
  bool complete() const { return !failed_; }
  // Whether the DEM is whole and takes its final name: no reason but
  // those of kind output.
  bool keep_dem() const { return !dem_spoiled_; }
  // The run's exit code.
  int exit_code() const;
  // The reason told at the run's end.
  const std::string& reason() const { return reason_; }

 private:
  bool failed_ = false;
  bool dem_spoiled_ = false;
  bool machine_ = false;
  std::string reason_;
};

// Whether the system's error number error is one of the machine (memory,
// descriptors, a failing disk) rather than of the files it was asked for.
bool is_system_error(int error);

// text followed by ": " and the system's words for error, or text alone
// when error is 0.
std::string with_system_reason(std::string_view text, int error);

}  // namespace kelvador::sdts

#endif
