// store_file.h: the cell store "random.fil" of the working folder, held by
// one conversion at a time.
#ifndef KELVADOR_PLATFORM_STORE_FILE_H
#define KELVADOR_PLATFORM_STORE_FILE_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/dem_output.h"
#include "platform/file_handle.h"

namespace kelvador::platform {

// The cell store's file, open and locked for one run.
class StoreFile {
 public:
  StoreFile() = default;
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // Opens (making it when missing) and locks the store, so that two
  // conversions in one folder never share it: a conversion that finds it
  // locked says so on waiting_note and waits for the lock. A symbolic link,
  // a file of more than one name (a hard link) or anything but a plain file
  // in the store's place is refused. False
  // with the reason when the store cannot be opened.
  bool lock(std::FILE* waiting_note, std::string& reason);

  // The store's file, for the cell store writer, which writes from its
  // start over what an earlier run left there.
  int descriptor() const { return descriptor_; }
  // Cuts the store to the length the writer wrote, so that it holds this
  // run's records alone. Rewriting in place and cutting after spares the
  // file system emptying the store first. The system's error number when
  // that fails, else 0.
  int finish_writing(std::int64_t length);
  // True when the DEM would replace this very file.
  bool is_file(const DemOutput& dem) const;

  // A stream that reads the store from its start; null with the system's
  // error number in error when none can be made.
  FileHandle open_for_reading(int& error);

 private:
  // Holds the lock until the store goes; the streams are its duplicates.
  int descriptor_ = -1;
};

}  // namespace kelvador::platform

#endif
