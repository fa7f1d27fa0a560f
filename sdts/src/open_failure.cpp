/*
 * Turns the state left by a failed open or read into words, going from the most specific cause to
 * the plain system error.
 */
#include "open_failure.h"

#include "sdts/failure_record.h"

namespace kelvador::sdts::detail {

std::string system_failure_reason(const std::string& name, iso8211::DdfSystemFailure failure) {
  if (failure == iso8211::DdfSystemFailure::memory) return "out of memory";
  return "cannot read " + name + ": a read or seek of the file failed";
}

std::string open_failure_reason(const std::string& name, std::FILE* left_open, int error) {
  const iso8211::DdfSystemFailure failure = iso8211::ddf_system_failure(left_open);
  // Tested before the stream, because a failed read of the leader also leaves the stream open and
  // would otherwise be reported as a file of the wrong format.
  if (failure != iso8211::DdfSystemFailure::none) return system_failure_reason(name, failure);
  if (left_open != nullptr) return name + " is not an ISO 8211 file (its leader cannot be read)";
  // A refused file is described by what it is, and error is not used.
  if (const iso8211::DdfRefusedFile refused = iso8211::ddf_open_refusal(); refused != iso8211::DdfRefusedFile::none)
    return "cannot open " + name + ": it is " + iso8211::ddf_refused_file_words(refused) + ", not a regular file";
  return with_system_reason("cannot open " + name, error);
}

}  // namespace kelvador::sdts::detail
