#include "sdts/cells_out.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "cell_places.h"
#include "cell_values.h"
#include "cellstore/cell_store_writer.h"
#include "fixed_texts.h"
#include "reading_loop.h"
#include "sdts/grid_checks.h"

namespace kelvador::sdts {

namespace {

using cellstore::CellStoreWriter;
using detail::CellPlaces;
using detail::ReaderWorkArea;

// The DEM's void elevation: every cell at or below it is void in the DEM.
constexpr std::int16_t dem_void_elevation = -9999;

// The store holds the grid's cells and no more: cells beyond them are
// counted, not written, and end the reading.
class GridBound {
 public:
  explicit GridBound(std::int64_t grid_cells) : grid_cells_(grid_cells) {}
  // How many of count cells, after the records the store holds, it takes.
  std::size_t room(std::int64_t records, std::size_t count) {
    const std::int64_t left = records < grid_cells_ ? grid_cells_ - records : 0;
    const std::size_t taken = static_cast<std::uint64_t>(left) < count ? static_cast<std::size_t>(left) : count;
    past_ += static_cast<std::int64_t>(count - taken);
    return taken;
  }
  // Cells the module holds beyond the grid, as far as it was read.
  std::int64_t past() const { return past_; }

 private:
  std::int64_t grid_cells_;
  std::int64_t past_ = 0;
};

detail::ReaderTexts cell_reader_texts() {
  detail::ReaderTexts texts;
  texts.open_failure = detail::texts::cells_open_failure;
  texts.open_failure_end = detail::texts::cells_open_failure_end;
  texts.ddr_failure = detail::texts::ddr_failure;
  texts.read_failure = detail::texts::read_failure;
  texts.check_failure = detail::texts::cells_check_failure;
  texts.ddr_into_dem = true;
  texts.check_into_dem = true;
  return texts;
}

// Two bytes a cell, most significant first.
void store_int16_cells(CellStoreWriter& store, CellsFound& found, const unsigned char* bytes, std::size_t count) {
  found.void_records += store.append_big_endian(bytes, count, dem_void_elevation);
}

// Four bytes a cell, rounded to whole metres; counted, with the ones that
// went in as void.
void store_real_cells(CellStoreWriter& store, CellsFound& found, const unsigned char* bytes, std::size_t count) {
  std::int64_t voided = 0;
  std::int64_t voids = 0;
  store.append_all(count, [bytes, &voided, &voids](std::size_t i) {
    std::int16_t cell_value = detail::void_cell;
    if (!detail::round_to_whole_metres(detail::bytes_to_float32(bytes + 4 * i), cell_value)) ++voided;
    if (cell_value <= dem_void_elevation) ++voids;
    return static_cast<std::int32_t>(cell_value);
  });
  found.void_records += voids;
  found.voided_real_cells += voided;
  found.real_cells += static_cast<std::int64_t>(count);
}

// The cells of a span, as far as the grid has room for them.
void store_cells(CellStoreWriter& store, GridBound& bound, CellsFound& found, const iso8211::DdfValueSpan& values) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.bytes);
  const std::size_t count = bound.room(store.records(), static_cast<std::size_t>(values.count));
  if (values.length == 2) store_int16_cells(store, found, bytes, count);
  if (values.length == 4) store_real_cells(store, found, bytes, count);
}

// A ROWI or COLI of the record in hand. A record that names a place its
// cells do not land at refuses the transfer.
void check_place(CellPlaces& places, ReaderContext& context, const std::string& module_name, CellsFound& found,
                 const ReaderWorkArea& work, const iso8211::DdfValueSpan& values) {
  if (work.subfield_tag != "CELL") return;
  places.take(work.subfield_label, std::string_view(values.bytes, static_cast<std::size_t>(values.length)));
  std::string problem = places.problem(module_name);
  if (problem.empty()) return;
  context.failures.note(FailureKind::transfer, std::move(problem));
  found.refused = true;
}

// The steps of the reading loop over the cell module, called directly for
// every field. Field tag and label are not looked at: every two-byte binary
// value is a 16-bit cell, every four-byte one a 32-bit real cell.
class CellSteps {
 public:
  CellSteps(ReaderContext& context, const TransferInfo& info, const std::string& module_name, int store_file)
      : context_(context),
        module_name_(module_name),
        store_(store_file),
        bound_(grid_cell_count(info)),
        places_(info.dem.total_rows, info.dem.total_columns) {}

  static bool takes_values() { return true; }
  static void start() {}
  static void loop_start() {}
  static void normal_end() {}
  static void after_close() {}
  void keep(const ReaderWorkArea& work, const iso8211::DdfValueSpan& values) {
    if (!detail::is_binary(work)) {
      check_place(places_, context_, module_name_, found_, work, values);
      return;
    }
    if (values.length == 2 || values.length == 4) store_cells(store_, bound_, found_, values);
  }
  void end_of_record(const ReaderWorkArea& work) {
    if (work.read_status == iso8211::DDF_RECORD_END || work.read_status == iso8211::DDF_FILE_END)
      places_.next_record(store_.records());
  }
  bool stop() const { return bound_.past() > 0 || found_.refused; }

  // What was found and written, once the store has all of it.
  CellsFound finish() {
    store_.flush();
    found_.records = store_.records();
    found_.bytes = store_.bytes_written();
    found_.error = store_.error();
    found_.past_grid = bound_.past();
    return found_;
  }

 private:
  ReaderContext& context_;
  const std::string& module_name_;
  CellStoreWriter store_;
  GridBound bound_;
  CellPlaces places_;
  CellsFound found_;
};

}  // namespace

CellsFound cells_out(ReaderContext& context, const TransferInfo& info, std::string_view cell_id, int store_file) {
  const std::string module_name = context.cell_module_name(cell_id);
  CellSteps steps(context, info, module_name, store_file);
  detail::run_reading_loop_of(context, module_name, cell_reader_texts(), steps);
  return steps.finish();
}

void report_real_cells(const CellsFound& found, std::FILE* errors) {
  if (found.real_cells == 0 || errors == nullptr) return;
  std::fprintf(errors, "kelvador: %lld cells were 32-bit reals, rounded to whole metres",
               static_cast<long long>(found.real_cells));
  if (found.voided_real_cells > 0) {
    std::fprintf(errors, "; %lld of them were not finite or out of range and were written as void (-32767)",
                 static_cast<long long>(found.voided_real_cells));
  }
  std::fputc('\n', errors);
}

}  // namespace kelvador::sdts
