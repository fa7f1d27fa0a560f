/*
 * Tries whether a module opens, and runs the seven readers over one shared info. Their order
 * matters: read_rsdf uses the scale, origin and cell size that read_iref leaves there.
 */
#include "sdts/module_readers.h"

#include "iso8211/ddf.h"
#include "open_failure.h"
#include "readers.h"

namespace kelvador::sdts {

bool module_opens(const std::string& name, std::string& reason) {
  std::FILE* stream = nullptr;
  iso8211::DdfStreamGuard module(stream);
  std::int32_t level = 0;
  std::string inline_code_ext;
  std::string char_set;
  if (iso8211::ddf_open(name, 'R', level, inline_code_ext, char_set, stream) != 0) return true;
  reason = detail::open_failure_reason(name, stream, iso8211::ddf_open_error());
  return false;
}

bool read_modules(ReaderContext& context, TransferInfo& info) {
  for (detail::ReadOutcome (*reader)(ReaderContext&, TransferInfo&) :
       {detail::read_iden, detail::read_ddom, detail::read_iref, detail::read_xref, detail::read_rsdf,
        detail::read_spdm, detail::read_ldef}) {
    // A module that opened but failed later does not stop the run, so true does not mean that
    // everything was read; such failures stand in context.failures.
    if (reader(context, info) == detail::ReadOutcome::not_opened) return false;
  }
  return true;
}

}  // namespace kelvador::sdts
