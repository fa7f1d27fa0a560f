#include "cellstore/cell_record.h"

void format_cell_record(std::int16_t value, CellRecord& record) {
  // Same bytes as "%7ld" and CR LF, without the cost of printf for millions
  // of cells. A 16-bit value needs at most six characters.
  record[7] = '\r';
  record[8] = '\n';
  const bool negative = value < 0;
  unsigned magnitude = negative ? static_cast<unsigned>(-static_cast<int>(value)) : static_cast<unsigned>(value);
  std::size_t pos = 7;
  do {
    record[--pos] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0);
  if (negative) record[--pos] = '-';
  while (pos > 0) record[--pos] = ' ';
}
