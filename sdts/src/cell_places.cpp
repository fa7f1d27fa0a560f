/*
 * Holds a record's ROWI and COLI texts until both are in, then compares them once with the place
 * computed from the count of cells before the record.
 */
#include "cell_places.h"

#include "text_values.h"

namespace kelvador::sdts::detail {

void CellPlaces::take(std::string_view label, std::string_view text) {
  if (label == "ROWI") row_ = text_copy(text, text.size());
  if (label == "COLI") column_ = text_copy(text, text.size());
}

std::string CellPlaces::problem(const std::string& module_name) {
  // Stays unchecked until both texts are in, in either order; the columns test also guards the
  // divisions below.
  if (checked_ || !row_ || !column_ || rows_ < 1 || columns_ < 1) return {};
  checked_ = true;
  // With 10 columns and 25 cells before the record, row is 1 + 2 = 3 and column 1 + 5 = 6.
  const std::int64_t row = 1 + first_cell_ / columns_;
  const std::int64_t column = 1 + first_cell_ % columns_;
  if (whole_number(*row_) == row && whole_number(*column_) == column) return {};
  return module_name + ", record " + std::to_string(record_) + ": CELL ROWI \"" + shown_text(without_blanks(*row_)) +
         "\" and COLI \"" + shown_text(without_blanks(*column_)) + "\", but the record's first cell is cell " +
         std::to_string(first_cell_ + 1) + " of the module, which lands at row " + std::to_string(row) +
         ", column " + std::to_string(column) + " of the grid of " + std::to_string(rows_) + " rows and " +
         std::to_string(columns_) + " columns";
}

void CellPlaces::next_record(std::int64_t cells_before) {
  ++record_;
  first_cell_ = cells_before;
  // Without the resets, a record giving only one of the two would be paired with the previous
  // record's other value.
  row_.reset();
  column_.reset();
  checked_ = false;
}

}  // namespace kelvador::sdts::detail
