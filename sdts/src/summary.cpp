/*
 * Writes the transfer's title, elevation range, cell size, projection, zone and dimensions to the
 * caller's stream in a fixed order, through format texts kept apart from the code.
 */
#include "sdts/summary.h"

#include "fixed_texts.h"

namespace kelvador::sdts {

void print_summary(const TransferInfo& info, std::FILE* console) {
  namespace texts = detail::texts;
  const dem::DemValues& dem = info.dem;
  std::fputs(texts::summary_heading, console);
  std::fprintf(console, texts::summary_title_and_date, dem.title.c_str(), info.date.c_str());
  // fprintf cannot convert its arguments, so the casts give each the exact type its format names;
  // change a format text and its cast together.
  std::fprintf(console, texts::summary_range, static_cast<long>(dem.elev_max), static_cast<long>(dem.elev_min),
               static_cast<long>(info.void_value), static_cast<long>(info.fill_value));
  std::fprintf(console, texts::summary_cell_width, dem.cell_width);
  std::fprintf(console, texts::summary_cell_height, dem.cell_height);
  std::fprintf(console, texts::summary_projection, info.projection.c_str());
  std::fprintf(console, texts::summary_zone, static_cast<int>(dem.zone));
  std::fprintf(console, texts::summary_size, static_cast<long>(dem.total_rows), static_cast<long>(dem.total_columns));
}

}  // namespace kelvador::sdts
