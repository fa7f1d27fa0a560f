// reader_context.h: all the module readers and cells_out know of the run
// they read for: how the transfer's modules are named, where their texts
// go, and where their failures are noted.
#ifndef KELVADOR_SDTS_READER_CONTEXT_H
#define KELVADOR_SDTS_READER_CONTEXT_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "sdts/failure_record.h"

namespace kelvador::sdts {

// What the readers are handed; they open the modules it names through the
// ISO 8211 library, and touch no other file.
struct ReaderContext {
  // The file name of the transfer's module with this suffix ("DDOM.DDF").
  std::function<std::string(std::string_view suffix)> module_name;
  // The file name of the cell module of a cell identifier ("L0").
  std::function<std::string(std::string_view cell_id)> cell_module_name;
  // Why no file of a module's name exists, where the run can say more than
  // the system's "No such file or directory" (for a cell identifier that
  // names no cell module: those the transfer has). Empty, or an empty
  // answer, keeps the system's reason.
  std::function<std::string(const std::string& name)> absent_module_reason;
  // Where the readers' texts go (standard output).
  std::FILE* console = nullptr;
  // The DEM file, into which some error texts go as well; null before it
  // is made.
  std::FILE* dem = nullptr;
  // Where the readers note why the run fails.
  FailureRecord& failures;
  // Which byte of a 32-bit integer the host stores first (0: the least
  // significant), for the binary addresses.
  std::int16_t host_byte_order = 0;
};

}  // namespace kelvador::sdts

#endif
