/*
 * Words the reasons a run can fail for, keeps one of them in the run and prints it at the end. An
 * ordinary reason enters only while none is held; a system failure overrides it once.
 */
#include "failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "one_line_text.h"

void note_failure(Conversion& run, std::string reason) {
  if (run.failure.empty()) run.failure = std::move(reason);
}

std::string system_failure_reason(const std::string& name, DdfSystemFailure failure) {
  if (failure == DdfSystemFailure::memory) return "out of memory";
  return "cannot read " + name + ": a read or seek of the file failed";
}

void note_system_failure(Conversion& run, std::string reason) {
  // The flag decides here, not the text: the first system failure replaces an ordinary reason, and
  // later ones change nothing.
  if (run.system_failed) return;
  run.system_failed = true;
  run.failure = std::move(reason);
}

bool is_system_error(int error) {
  return error == ENOMEM || error == EMFILE || error == ENFILE || error == EIO || error == ENOSPC;
}

std::string with_system_reason(std::string_view text, int error) {
  std::string reason(text);
  if (error != 0) {
    reason += ": ";
    reason += std::strerror(error);
  }
  return reason;
}

// The order of the tests matters: a failed read can also leave the stream open, so it is ruled out
// before the leader is blamed. The refusal and errno count only when no stream was left.
std::string open_failure_reason(const std::string& name, std::FILE* left_open, int error) {
  const DdfSystemFailure failure = ddf_system_failure(left_open);
  if (failure != DdfSystemFailure::none) return system_failure_reason(name, failure);
  if (left_open != nullptr) return name + " is not an ISO 8211 file (its leader cannot be read)";
  if (const DdfRefusedFile refused = ddf_open_refusal(); refused != DdfRefusedFile::none)
    return "cannot open " + name + ": it is " + ddf_refused_file_words(refused) + ", not a regular file";
  return with_system_reason("cannot open " + name, error);
}

void tell_failure(const Conversion& run) {
  if (run.errors == nullptr) return;
  const std::string& reason = run.failure.empty() ? std::string("the conversion failed") : run.failure;
  std::fprintf(run.errors, "kelvador: %s\n", escaped_controls(reason).c_str());
}
