// cell_store_reader.h: reads single cells back from the cell store by
// their byte position.
#ifndef KELVADOR_CELLSTORE_CELL_STORE_READER_H
#define KELVADOR_CELLSTORE_CELL_STORE_READER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// Stores up to this size are read at once and served from memory: one read
// instead of a seek and a read per cell. Larger ones are read cell by cell.
inline constexpr long largest_store_image = 512L << 20;

class CellStoreReader {
 public:
  explicit CellStoreReader(std::FILE* store, long largest_image = largest_store_image)
      : store_(store), largest_image_(largest_image) {}

  // Reads the word that stands at byte position (blanks and line ends
  // skipped, at most 7 characters) and converts it as a 16-bit decimal
  // integer. False when the store ends before the word, or cannot be
  // positioned there.
  bool read_cell(std::int64_t position, std::int16_t& value);

 private:
  void load();
  // The word at position into word (at most 7 characters) and its length.
  bool read_word_from_stream(std::int64_t position, char (&word)[7], std::size_t& length);
  bool read_word_from_image(std::int64_t position, char (&word)[7], std::size_t& length) const;

  std::FILE* store_;
  long largest_image_;
  bool loaded_ = false;
  bool in_memory_ = false;
  std::vector<char> image_;
};

#endif
