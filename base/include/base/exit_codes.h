// exit_codes.h: the exit codes of the programs of this tree. No program
// gives another, and none spells one as a number.
#ifndef KELVADOR_BASE_EXIT_CODES_H
#define KELVADOR_BASE_EXIT_CODES_H

namespace kelvador::base {

// The program did what it was asked: a complete DEM, a walk to the file's
// last value, a whole copy, a whole sample.
inline constexpr int exit_success = 0;
// It failed, and standard error says why.
inline constexpr int exit_failure = 1;
// The tools (ddfdump, ddfcopy, make_sample, fuzz_seeds) were given the
// wrong arguments; kelvador asks for what is missing instead.
inline constexpr int exit_usage = 2;
// A program the tests start could not be started (the shell's code).
inline constexpr int exit_not_started = 127;

}  // namespace kelvador::base

#endif
