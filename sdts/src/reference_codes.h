// reference_codes.h: what the XREF module's codes mean for the DEM: the
// header's datum codes, and whether the grid is one the DEM can name.
#ifndef KELVADOR_SDTS_REFERENCE_CODES_H
#define KELVADOR_SDTS_REFERENCE_CODES_H

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvador::sdts::detail {

// Codes are compared without surrounding blanks (and tabs) and without
// regard to case.

// The DEM header's horizontal datum of an HDAT code: NAS 1 (NAD27), WGC 2
// (WGS 72), WGE 3 (WGS 84), NAX 4 (NAD83); 0 for any other.
std::int32_t horizontal_datum_code(std::string_view hdat);

// The DEM header's vertical datum of a VDAT code: LMSL 1, NGVD 2, NAVD 3;
// 0 for any other.
std::int32_t vertical_datum_code(std::string_view vdat);

// The reference system that RSNM names when it is not UTM, as a printable
// text; empty when it is UTM or names nothing (blanks, or no RSNM).
std::string other_reference_system(std::string_view rsnm);

}  // namespace kelvador::sdts::detail

#endif
