#include "failure.h"

#include <cstdio>
#include <cstring>

void note_failure(Conversion& run, std::string reason) {
  if (run.failure.empty()) run.failure = std::move(reason);
}

std::string with_system_reason(std::string_view text, int error) {
  std::string reason(text);
  if (error != 0) {
    reason += ": ";
    reason += std::strerror(error);
  }
  return reason;
}

std::string open_failure_reason(const std::string& name, bool leader_unreadable, int error) {
  if (leader_unreadable) return name + " is not an ISO 8211 file (its leader cannot be read)";
  return with_system_reason("cannot open " + name, error);
}

void tell_failure(const Conversion& run) {
  if (run.errors == nullptr) return;
  const std::string& reason = run.failure.empty() ? std::string("the conversion failed") : run.failure;
  std::fprintf(run.errors, "kelvador: %s\n", reason.c_str());
}
