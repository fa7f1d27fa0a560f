// output_file.h: where ddfcopy writes its copy. A regular file (or a name
// not yet taken) is written under a temporary name beside it and renamed at
// the end, so a failed copy leaves the old file as it was and a signal
// leaves no temporary file; a file of another kind (a device such as
// /dev/null, a pipe) is written as it is.
#ifndef KELVADOR_TOOLS_DDFCOPY_OUTPUT_FILE_H
#define KELVADOR_TOOLS_DDFCOPY_OUTPUT_FILE_H

#include <string>

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { discard(); }

  // Chooses the name to write under for the final name; the system's
  // error number when no temporary file can be made beside it, else 0.
  int prepare(const std::string& name);

  // The name the copy is to be written under.
  const std::string& write_name() const { return pending_ ? temporary_ : target_; }

  // The copy is whole: the temporary file takes the final name. The
  // system's error number when the rename fails (the temporary file is
  // gone then), else 0.
  int put_in_place();

  // The copy failed: the temporary file goes.
  void discard();

 private:
  std::string target_;
  std::string temporary_;
  bool pending_ = false;
};

#endif
