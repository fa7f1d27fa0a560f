#include "cellstore/cell_store_reader.h"

#include <climits>
#include <string_view>

#include "cellstore/decimal_integer.h"

namespace {

constexpr std::size_t longest_word = 7;

// isspace of the "C" locale, in which the converter runs, without a call per byte.
bool is_space(int ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

}  // namespace

bool CellStoreReader::read_cell(std::int64_t position, std::int16_t& value) {
  if (!loaded_) load();
  char word[longest_word];
  std::size_t length = 0;
  const bool found =
      in_memory_ ? read_word_from_image(position, word, length) : read_word_from_stream(position, word, length);
  if (!found) return false;
  value = decimal_int16(std::string_view(word, length));
  return true;
}

void CellStoreReader::load() {
  loaded_ = true;
  if (store_ == nullptr || std::fseek(store_, 0, SEEK_END) != 0) return;
  const long size = std::ftell(store_);
  if (size < 0 || size > largest_image_ || std::fseek(store_, 0, SEEK_SET) != 0) return;
  image_.resize(static_cast<std::size_t>(size));
  const std::size_t got = image_.empty() ? 0 : std::fread(image_.data(), 1, image_.size(), store_);
  image_.resize(got);
  in_memory_ = true;
}

bool CellStoreReader::read_word_from_image(std::int64_t position, char (&word)[7], std::size_t& length) const {
  if (position < 0 || static_cast<std::uint64_t>(position) >= image_.size()) return false;
  std::size_t pos = static_cast<std::size_t>(position);
  while (pos < image_.size() && is_space(static_cast<unsigned char>(image_[pos]))) ++pos;
  if (pos == image_.size()) return false;
  length = 0;
  while (pos < image_.size() && length < longest_word && !is_space(static_cast<unsigned char>(image_[pos]))) {
    word[length++] = image_[pos++];
  }
  return true;
}

bool CellStoreReader::read_word_from_stream(std::int64_t position, char (&word)[7], std::size_t& length) {
  if (store_ == nullptr || position < 0 || position > LONG_MAX) return false;
  if (std::fseek(store_, static_cast<long>(position), SEEK_SET) != 0) return false;
  int ch = std::getc(store_);
  while (ch != EOF && is_space(ch)) ch = std::getc(store_);
  if (ch == EOF) return false;
  length = 0;
  while (ch != EOF && length < longest_word && !is_space(ch)) {
    word[length++] = static_cast<char>(ch);
    if (length < longest_word) ch = std::getc(store_);
  }
  return true;
}
