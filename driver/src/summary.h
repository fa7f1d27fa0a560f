// summary.h: what the module readers found, printed before the cells are read.
#ifndef KELVADOR_DRIVER_SUMMARY_H
#define KELVADOR_DRIVER_SUMMARY_H

#include <cstdio>

#include "transfer_info.h"

void print_summary(const TransferInfo& info, std::FILE* console);

#endif
