// cell_places.h: whether each record of the cell module stands where its
// CELL field says. The cells fill the grid in the order they come, row by
// row, so the first cell of a record that n cells come before lands at
// row 1 + n / columns, column 1 + n % columns; ROWI and COLI must name that
// place. Rows out of order, or rows and columns swapped, do not; every
// record layout that lands right does.
#ifndef KELVADOR_SDTS_CELL_PLACES_H
#define KELVADOR_SDTS_CELL_PLACES_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvador::sdts::detail {

class CellPlaces {
 public:
  CellPlaces(std::int32_t rows, std::int32_t columns) : rows_(rows), columns_(columns) {}

  // Keeps a character value of field CELL when it is ROWI or COLI, for the
  // record in hand.
  void take(std::string_view label, std::string_view text);

  // Once the record in hand has given both ROWI and COLI: the reason they
  // do not name the place of its first cell (module_name names the module
  // in it), or nothing. Each record is checked once; a grid without rows
  // or columns has no places (and fails for that).
  std::string problem(const std::string& module_name);

  // The next record begins, with cells_before cells before it.
  void next_record(std::int64_t cells_before);

 private:
  std::int32_t rows_;
  std::int32_t columns_;
  std::int64_t record_ = 1;
  std::int64_t first_cell_ = 0;
  std::optional<std::string> row_;
  std::optional<std::string> column_;
  bool checked_ = false;
};

}  // namespace kelvador::sdts::detail

#endif
