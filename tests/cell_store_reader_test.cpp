// Reading cells back from the store, from memory or from the stream alike.
#include "cellstore/cell_store_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Read {
  std::int64_t position;
  bool found;
  std::int16_t value;
};

struct StoreCase {
  std::string store;
  std::vector<Read> reads;  // in this order, so the stream also seeks backwards
};

TEST(CellStoreReader, MemoryAndStreamReadTheSameWords) {
  const StoreCase cases[] = {
      {"     10\r\n     20\r\n -32767\r\n",
       {{18, true, -32767}, {0, true, 10}, {9, true, 20}, {27, false, 0}, {5000, false, 0}, {3, true, 10}}},
      {"     10\r\n   ", {{9, false, 0}, {0, true, 10}}},     // a record cut inside its blanks
      {"     10\r\n  -3", {{9, true, -3}}},                   // a record cut inside its number
      {"", {{0, false, 0}}},                                  // an empty store
      {"  abcde\r\n", {{0, true, 0}}},                        // no digits read as 0
      {"123456789\r\n", {{0, true, -10617}}},                 // 7 characters at most, 16 bits kept
  };
  for (const StoreCase& c : cases) {
    for (long largest_image : {largest_store_image, 0L}) {
      SCOPED_TRACE("store '" + c.store + (largest_image == 0 ? "' from the stream" : "' from memory"));
      std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
      ASSERT_TRUE(file);
      std::fwrite(c.store.data(), 1, c.store.size(), file.get());
      std::rewind(file.get());
      CellStoreReader reader(file.get(), largest_image);
      for (const Read& read : c.reads) {
        std::int16_t value = 12345;
        EXPECT_EQ(reader.read_cell(read.position, value), read.found) << "position " << read.position;
        if (read.found) {
          EXPECT_EQ(value, read.value) << "position " << read.position;
        }
      }
    }
  }
}

}  // namespace
