/*
 * Counts the sources as they end and writes the batch's messages to the errors stream. finished()
 * moves the two counters, from which line() works out the progress text and its estimate of the
 * time left. shown_ remembers whether that text stands on the terminal, so summary() and stopped()
 * first take it off through clear() and their own lines start on a clean one.
 */
#include "batch_progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "one_line_text.h"

namespace kelvador::program {

namespace {

constexpr std::chrono::milliseconds redraw_interval{100};

// 0:07, 12:34, 1:02:03.
std::string clock_text(double seconds) {
  // Rounded before it is split, so that 59.6 seconds give 1:00 and not 0:60; a negative time
  // counts as 0.
  const long whole = std::lround(std::max(0.0, seconds));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

BatchProgress::BatchProgress(std::FILE* errors, bool terminal, std::size_t total, unsigned jobs)
    : errors_(errors), terminal_(terminal), total_(total), jobs_(std::max(jobs, 1U)) {}

std::string BatchProgress::line() const {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  std::string text = "kelvador: " + std::to_string(done_) + "/" + std::to_string(total_) + " done, " +
                     std::to_string(failed_) + " failed, " + clock_text(elapsed) + " elapsed";
  // Both divisions below need this: mean divides by done_, and the estimate divides by a number
  // that is 0 once no source is left.
  if (done_ > 0 && done_ < total_) {
    // Each job takes the mean time of a source so far; the ones left share
    // the jobs.
    const double mean = elapsed * std::min<double>(jobs_, static_cast<double>(total_)) / static_cast<double>(done_);
    const double left = static_cast<double>(total_ - done_);
    // With 4 jobs and 5 of 10 sources done after 20 s, the mean is 20 * 4 / 5 = 16 s, and 16 * 5 /
    // 4 gives 0:20 left. With fewer sources left than jobs, the divisor is that smaller number, as
    // the other jobs stand idle.
    text += ", about " + clock_text(mean * left / std::min<double>(jobs_, left)) + " left";
  }
  return text;
}

void BatchProgress::draw(bool forced) {
  if (!terminal_) return;
  const Clock::time_point now = Clock::now();
  // The interval counts only while a line is shown, so the first draw after clear() is never held
  // back.
  if (!forced && shown_ && now - drawn_ < redraw_interval) return;
  drawn_ = now;
  shown_ = true;
  // Back to the first column, then erase to the line's end, so a shorter text leaves nothing of a
  // longer one; without a newline the next draw lands on the same line.
  std::fprintf(errors_, "\r\033[K%s", line().c_str());
  std::fflush(errors_);
}

void BatchProgress::clear() {
  if (!terminal_ || !shown_) return;
  std::fputs("\r\033[K", errors_);
  std::fflush(errors_);
  shown_ = false;
}

// The source's state must be final before this call: whatever is not converted counts as failed.
void BatchProgress::finished(const BatchSource& source, const std::string& dem) {
  ++done_;
  const bool converted = source.state == BatchSource::State::converted;
  if (!converted) ++failed_;
  if (terminal_) {
    draw(true);
    return;
  }
  if (converted) {
    std::fprintf(errors_, "kelvador: converted %s -> %s\n", escaped_controls(source.source).c_str(),
                 escaped_controls(dem).c_str());
  } else {
    std::fprintf(errors_, "kelvador: failed %s: %s\n", escaped_controls(source.source).c_str(),
                 escaped_controls(source.reason).c_str());
  }
  std::fflush(errors_);
}

void BatchProgress::summary(const std::vector<BatchSource>& sources) {
  clear();
  std::fprintf(errors_, "kelvador: %zu of %zu transfers converted", done_ - failed_, total_);
  if (failed_ == 0) {
    std::fputs("\n", errors_);
  } else {
    std::fprintf(errors_, "; %zu failed:\n", failed_);
    for (const BatchSource& source : sources)
      if (source.state == BatchSource::State::failed)
        std::fprintf(errors_, "  %s: %s\n", escaped_controls(source.source).c_str(),
                     escaped_controls(source.reason).c_str());
  }
  std::fflush(errors_);
}

void BatchProgress::stopped(int signal_number, std::size_t running) {
  clear();
  const char* name = ::strsignal(signal_number);
  // Sources that never started are in neither number, so the two may add up to less than total_
  // even when none failed.
  std::fprintf(errors_, "kelvador: stopped by signal %d (%s): %zu of %zu transfers converted, %zu stopped\n",
               signal_number, name != nullptr ? name : "unknown", done_ - failed_, total_, running);
  std::fflush(errors_);
}

}  // namespace kelvador::program
