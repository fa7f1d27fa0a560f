/*
 * Helpers that act on the state one run carries: its title, its console and error line, and the
 * view of it that the module readers are given.
 */
#include "conversion.h"

#include "cell_id_advice.h"

namespace kelvador::program {

void extend_title(sdts::TransferInfo& info, std::string_view text) {
  std::string& title = info.dem.title;
  title += text;
  // The end is cut, so the start of the title survives when the added text does not fit.
  if (title.size() > sdts::title_length) title.resize(sdts::title_length);
}

void print(const Conversion& run, std::string_view text) { std::fwrite(text.data(), 1, text.size(), run.console); }

void start_error_line(const Conversion& run) {
  if (run.error_line_start) run.error_line_start();
}

// The callbacks refer to run instead of copying it, so run must outlive the context and stay in
// place. The stream pointers are taken at the call: dem_stream has to be open by then.
sdts::ReaderContext reader_context(Conversion& run) {
  const platform::TransferLocation& location = run.location;
  return sdts::ReaderContext{
      .module_name = [&location](std::string_view suffix) { return platform::found_module_name(location.prefix, suffix); },
      .cell_module_name = [&location](std::string_view cell_id) {
        return platform::found_cell_module_name(location.prefix, cell_id);
      },
      // A cell id that names no cell module is told with those there are.
      .absent_module_reason = [&run](const std::string& name) {
        if (name != platform::found_cell_module_name(run.location.prefix, run.cell_id)) return std::string();
        return absent_cell_module_reason(run.location, run.cell_id, name);
      },
      .console = run.console,
      .dem = run.dem_stream.get(),
      .failures = run.failures,
      .host_byte_order = run.host_byte_order,
  };
}

}  // namespace kelvador::program
