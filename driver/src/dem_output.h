// dem_output.h: the DEM file of a run, written under a temporary name
// beside the file OUTPUT.dem names and put in its place when the run ends,
// so that the final name holds the old file, or nothing new, until then,
// and a run that a signal ends leaves nothing half-written there.
#ifndef KELVADOR_DRIVER_DEM_OUTPUT_H
#define KELVADOR_DRIVER_DEM_OUTPUT_H

#include <string>
#include <sys/types.h>

#include "file_handle.h"

class DemOutput {
 public:
  DemOutput() = default;
  // Removes the temporary file if the run left it (an exception ended the
  // run: what it holds is cut short).
  ~DemOutput();
  DemOutput(const DemOutput&) = delete;
  DemOutput& operator=(const DemOutput&) = delete;

  // Makes the temporary file for name (after a symbolic link to what it
  // names), where name itself could be created: its folder can be written
  // to, and name is no folder and, if it exists, can be written. The stream
  // writes the temporary file. False with errno set.
  bool create(const std::string& name, FileHandle& stream);

  // True when the file the DEM will replace is the one of device and
  // inode (the cell store): then the DEM is not put in its place.
  bool replaces(dev_t device, ino_t inode) const;

  // Renames the temporary file onto the final name. False with errno set.
  bool put_in_place();
  // Removes the temporary file; the final name stays as it was.
  void discard();

 private:
  std::string target_;
  std::string temporary_;
  bool pending_ = false;
};

#endif
