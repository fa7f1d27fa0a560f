// summary.h: what the module readers found, printed before the cells are read.
#ifndef KELVADOR_SDTS_SUMMARY_H
#define KELVADOR_SDTS_SUMMARY_H

#include <cstdio>

#include "sdts/transfer_info.h"

namespace kelvador::sdts {

// Prints the summary of info on console.
void print_summary(const TransferInfo& info, std::FILE* console);

}  // namespace kelvador::sdts

#endif
