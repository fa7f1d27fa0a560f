/*
 * Prints the gathered transfer values to the given console in a fixed order and changes none of
 * them; the results of the writes are not looked at here, so an error shows only in the state of
 * the stream.
 */
#include "summary.h"

void print_summary(const TransferInfo& info, std::FILE* console) {
  std::fputs("Summary of SDTS/DEM Data Files\n", console);
  std::fprintf(console, "title = %s \ndate = %s \n", info.title.c_str(), info.date.c_str());
  // The cast to long matches %ld, since std::int32_t need not be a long; a changed format needs a
  // changed cast.
  std::fprintf(console, "Range:  max= %ld, min= %ld, void= %ld, fill= %ld\n", static_cast<long>(info.elev_max),
               static_cast<long>(info.elev_min), static_cast<long>(info.void_value),
               static_cast<long>(info.fill_value));
  std::fprintf(console, "cell width:              %f\n", info.cell_width);
  std::fprintf(console, "cell height:             %f\n", info.cell_height);
  std::fprintf(console, "projection:              %s\n", info.projection.c_str());
  std::fprintf(console, "zone:                    %d\n", static_cast<int>(info.zone));
  std::fprintf(console, "Total rows = %ld, total columns= %ld \n", static_cast<long>(info.total_rows),
               static_cast<long>(info.total_columns));
}
