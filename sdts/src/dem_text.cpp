/*
 * Writes the text stretch by stretch, leaving out each newline and putting CR LF in its place;
 * without a DEM stream it does nothing.
 */
#include "dem_text.h"

namespace kelvador::sdts::detail {

void write_dem_text(std::FILE* dem, std::string_view text) {
  if (dem == nullptr) return;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t line_end = text.find('\n', start);
    const std::size_t stop = line_end == std::string_view::npos ? text.size() : line_end;
    std::fwrite(text.data() + start, 1, stop - start, dem);
    // A last line without a newline gets no CR LF of its own.
    if (line_end == std::string_view::npos) break;
    std::fwrite("\r\n", 1, 2, dem);
    start = line_end + 1;
  }
}

}  // namespace kelvador::sdts::detail
