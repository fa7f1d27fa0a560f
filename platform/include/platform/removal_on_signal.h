// removal_on_signal.h: files and folders of a run that must not outlive it
// when a signal ends it (any whose default action ends a process: SIGINT,
// SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXCPU, SIGSEGV, the real-time ones
// ...), or a call of exit that skips the destructors: the temporary DEM and
// an unpacked archive. The handler removes them, then lets the signal end
// the process as it would have.
#ifndef KELVADOR_PLATFORM_REMOVAL_ON_SIGNAL_H
#define KELVADOR_PLATFORM_REMOVAL_ON_SIGNAL_H

#include <csignal>
#include <string>

namespace kelvador::platform {

// Removes the files of a folder, then the folder (no deeper), with calls
// that are safe in a signal handler and allocate nothing (the directory is
// read by the raw system call).
void remove_folder_and_files(const char* path);

// Installs the handler for those signals and the removal at exit, and
// ignores SIGXFSZ, so that a write beyond the file-size limit fails (and
// the run says why) rather than ending the process.
void remove_on_signal_install();

// What a signal removes: one file, and one folder with the files in it
// (no deeper). A path too long to keep is not kept.
void remove_on_signal_file(const std::string& path);
void remove_on_signal_folder(const std::string& path);
// And, after those, the working folder of a process that works in a
// folder of its own (a batch's conversion): its files, then the folder.
void remove_on_signal_working_folder(const std::string& path);

// Holds back every signal while it lives, so that none ends the run
// between the making of a file and the note that removes it.
class SignalsHeldBack {
 public:
  SignalsHeldBack();
  ~SignalsHeldBack();
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t before_;
};

// Forgets them again, once they are gone or kept on purpose.
void remove_on_signal_forget_file();
void remove_on_signal_forget_folder();

}  // namespace kelvador::platform

#endif
