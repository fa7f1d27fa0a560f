// batch_progress.h: what a batch tells on standard error while it runs and
// at its end: on a terminal one progress line drawn over itself, else one
// line per finished source; then the summary with every failure.
#ifndef KELVADOR_PROGRAM_BATCH_PROGRESS_H
#define KELVADOR_PROGRAM_BATCH_PROGRESS_H

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace kelvador::program {

// A source and how it ended.
struct BatchSource {
  std::string source;
  std::string name;
  // Why no name could be made (the source then does not run).
  std::string name_problem;
  enum class State { waiting, running, converted, failed } state = State::waiting;
  std::string reason;
};

class BatchProgress {
 public:
  using Clock = std::chrono::steady_clock;

  // terminal: whether errors is one (the progress line is drawn then).
  BatchProgress(std::FILE* errors, bool terminal, std::size_t total, unsigned jobs);

  // A source ended; dem is the DEM's path as the user named the folder.
  void finished(const BatchSource& source, const std::string& dem);
  // Redraws the progress line, at most about ten times a second unless
  // forced.
  void draw(bool forced = false);
  // The progress line taken off the terminal, before other lines.
  void clear();
  // The summary: how many converted, and each failure in the sources'
  // order.
  void summary(const std::vector<BatchSource>& sources);
  // The line a batch that a signal stops ends with.
  void stopped(int signal_number, std::size_t running);

  std::size_t done() const { return done_; }

 private:
  std::string line() const;

  std::FILE* errors_;
  bool terminal_;
  std::size_t total_;
  unsigned jobs_;
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  Clock::time_point start_ = Clock::now();
  Clock::time_point drawn_{};
  bool shown_ = false;
};

}  // namespace kelvador::program

#endif
