// standard_streams.h: standard input, output and error as the program
// needs them at its start.
#ifndef KELVADOR_PLATFORM_STANDARD_STREAMS_H
#define KELVADOR_PLATFORM_STANDARD_STREAMS_H

namespace kelvador::platform {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens lands on one of them (and takes the console's
// text or its prompts' answers).
void open_closed_standard_streams();

}  // namespace kelvador::platform

#endif
