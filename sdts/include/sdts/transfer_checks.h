// transfer_checks.h: values of the transfer's description that no grid
// can have, found before the cell store is touched. Each gives the reason
// the transfer is refused, naming module, subfield and value, or nothing.
#ifndef KELVADOR_SDTS_TRANSFER_CHECKS_H
#define KELVADOR_SDTS_TRANSFER_CHECKS_H

#include <string>

#include "sdts/transfer_info.h"

namespace kelvador::sdts {

// A UTM zone that XREF gives must be a whole number from 1 to 60 or from
// -60 to -1. A transfer that gives none (no ZONE, or a blank one) keeps
// the zone 0, as it always has.
std::string zone_problem(const TransferInfo& info);

// A scale factor that places a binary spatial address (SFAX for SADR X,
// SFAY for Y) must be a positive number.
std::string scale_problem(const TransferInfo& info);

// The DEM's header names UTM and the zone: a grid in another reference
// system (geographic, state plane) would stand in the wrong place, in the
// wrong units. A transfer that names none (no RSNM) is taken for UTM.
std::string reference_system_problem(const TransferInfo& info);

}  // namespace kelvador::sdts

#endif
