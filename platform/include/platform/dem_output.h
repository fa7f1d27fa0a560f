// dem_output.h: the DEM file of a run, written under a temporary name
// beside the file OUTPUT.dem names and put in its place when the run ends,
// so that the final name holds the old file, or nothing new, until then,
// and a run that a signal ends leaves nothing half-written there. A FIFO
// or a character device (/dev/null) at OUTPUT.dem is written directly: no
// file may take its place.
#ifndef KELVADOR_PLATFORM_DEM_OUTPUT_H
#define KELVADOR_PLATFORM_DEM_OUTPUT_H

#include <string>
#include <sys/types.h>

#include "platform/file_handle.h"

namespace kelvador::platform {

// The DEM file of one run, from its making to its final name.
class DemOutput {
 public:
  DemOutput() = default;
  // Removes the temporary file if the run left it (an exception ended the
  // run: what it holds is cut short).
  ~DemOutput();
  DemOutput(const DemOutput&) = delete;
  DemOutput& operator=(const DemOutput&) = delete;

  // Opens the DEM's file for name; what stands at name, after its links,
  // decides how. Nothing, or a plain file: a temporary file beside it, where
  // name itself could be created (its folder can be written to, and name is
  // no folder and, if it exists, can be written). A FIFO or a character
  // device: name itself, opened for writing (a FIFO waits for its reader).
  // Anything else is refused. False with why: the system's words, or what
  // stands at name.
  bool create(const std::string& name, FileHandle& stream, std::string& why);

  // True when the file the DEM will replace is the one of device and
  // inode (the cell store): then the DEM is not put in its place.
  bool replaces(dev_t device, ino_t inode) const;

  // Renames the temporary file onto the final name (nothing to do for a
  // DEM written directly). The system's error number when that fails, else 0.
  int put_in_place();
  // Removes the temporary file; the final name stays as it was. What went
  // into a FIFO or device cannot be taken back.
  void discard();

 private:
  // 0, or the system's error number when no temporary file can be made.
  int create_temporary(FileHandle& stream);
  bool open_directly(const std::string& name, FileHandle& stream, std::string& why);

  std::string target_;
  std::string temporary_;
  bool pending_ = false;
};

}  // namespace kelvador::platform

#endif
