/*
 * Keeps one reason for a failed run: the first text noted, unless a machine failure comes later
 * and replaces it.
 */
#include "sdts/failure_record.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/exit_codes.h"

namespace kelvador::sdts {

void FailureRecord::note(FailureKind kind, std::string reason) {
  // An output failure leaves dem_spoiled_ as it was; the other kinds set it.
  if (kind != FailureKind::output) dem_spoiled_ = true;
  failed_ = true;
  // The first machine failure overrides a reason already held; later ones leave it alone.
  if (kind == FailureKind::machine && !machine_) {
    machine_ = true;
    reason_ = std::move(reason);
  } else if (reason_.empty()) {
    reason_ = std::move(reason);
  }
}

int FailureRecord::exit_code() const { return complete() ? base::exit_success : base::exit_failure; }

bool is_system_error(int error) {
  return error == ENOMEM || error == EMFILE || error == ENFILE || error == EIO || error == ENOSPC;
}

std::string with_system_reason(std::string_view text, int error) {
  std::string reason(text);
  // Error 0 stands for no error number, so the text is returned without a suffix.
  if (error != 0) {
    reason += ": ";
    reason += std::strerror(error);
  }
  return reason;
}

}  // namespace kelvador::sdts
