// small_copy.h: copying the short texts handed out with every value.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_SMALL_COPY_H
#define KELVADOR_ISO8211_SMALL_COPY_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kelvador::iso8211::detail {

// destination = the size bytes at source. Tags, labels, formats and cell
// values are a few bytes long and mostly as long as the last ones, so the
// string usually has the size already and only the bytes are copied.
inline void copy_short(std::string& destination, const char* source, std::size_t size) {
  if (size > 16) {
    destination.assign(source, size);
    return;
  }
  // The usual case: the size is the one already held.
  if (destination.size() != size) destination.resize(size);
  char* out = destination.data();
  // Two fixed-size copies that may overlap cover every size up to 16,
  // reading and writing only inside the size bytes.
  if (size >= 8) {
    std::memcpy(out, source, 8);
    std::memcpy(out + size - 8, source + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(out, source, 4);
    std::memcpy(out + size - 4, source + size - 4, 4);
  } else if (size > 0) {
    out[0] = source[0];
    out[size / 2] = source[size / 2];
    out[size - 1] = source[size - 1];
  }
}

inline void copy_short(std::string& destination, std::string_view source) {
  copy_short(destination, source.data(), source.size());
}

// a == b for short texts, without a library call.
inline bool equal_short(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace kelvador::iso8211::detail

#endif
