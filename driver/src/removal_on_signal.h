// removal_on_signal.h: files and folders of a run that must not outlive it
// when a signal (SIGINT, SIGTERM, SIGHUP, SIGPIPE) ends it: the temporary
// DEM and an unpacked archive. The handler removes them, then lets the
// signal end the process as it would have.
#ifndef KELVADOR_DRIVER_REMOVAL_ON_SIGNAL_H
#define KELVADOR_DRIVER_REMOVAL_ON_SIGNAL_H

#include <string>

// Installs the handler for the four signals.
void remove_on_signal_install();

// What a signal removes: one file, and one folder with the files in it
// (no deeper). A path too long to keep is not kept.
void remove_on_signal_file(const std::string& path);
void remove_on_signal_folder(const std::string& path);

// Forgets them again, once they are gone or kept on purpose.
void remove_on_signal_forget_file();
void remove_on_signal_forget_folder();

#endif
