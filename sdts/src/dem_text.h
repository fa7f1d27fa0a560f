// dem_text.h: error texts that go into the DEM file as well as on the console.
#ifndef KELVADOR_SDTS_DEM_TEXT_H
#define KELVADOR_SDTS_DEM_TEXT_H

#include <cstdio>
#include <string_view>

namespace kelvador::sdts::detail {

// Writes text into the DEM file with every line end as CR LF, whatever the host.
void write_dem_text(std::FILE* dem, std::string_view text);

}  // namespace kelvador::sdts::detail

#endif
