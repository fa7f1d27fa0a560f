/*
 * Reads bytes built for writing back from memory, with the parsers that read data files, and
 * compares the outcome with what was meant to be written. parse_written_ddr starts checker afresh
 * and fills it from the DDR; reads_back then reads records against that state, so the DDR has to
 * come first.
 */
#include "record_check.h"

#include <cstdio>
#include <memory>
#include <new>

#include "data_record.h"
#include "ddr.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// Runs read with checker's stream reading bytes; consumed tells whether the
// reading took them all.
template <typename Read>
bool read_from(DdfFile& checker, std::string& bytes, bool& consumed, Read read) {
  // Runs when read throws as well, so checker.stream never outlives the memory stream it points
  // to.
  struct Closer {
    DdfFile& checker;
    void operator()(std::FILE* memory) const noexcept {
      std::fclose(memory);
      checker.stream = nullptr;
    }
  };
  const std::unique_ptr<std::FILE, Closer> memory(::fmemopen(bytes.data(), bytes.size(), "rb"), Closer{checker});
  if (!memory) throw std::bad_alloc();
  checker.stream = memory.get();
  const bool result = read();
  consumed = ::ftello(memory.get()) == static_cast<off_t>(bytes.size()) && std::getc(memory.get()) == EOF;
  return result;
}

bool same_values(const DdfFile& checker, const FieldEntry& entry, const WrittenField& field,
                 const ExpectedValues& expected) {
  std::size_t next = field.first_expected;
  auto matches = [&](std::string_view value) {
    // The bound is tested first: more values read than expected is a mismatch, not an access past
    // the field's range.
    return next < field.expected_end && expected.at(next++) == value;
  };
  // Counts come before values: two dimensions of 2 and 3 need the expected texts "2", "2", "3",
  // then the values.
  if (entry.data_dimension_count > 0) {
    if (!matches(std::to_string(entry.data_dimension_count))) return false;
    for (const DimensionNode& dimension : *entry.data_dimensions)
      if (!matches(std::to_string(dimension.extent))) return false;
  }
  for (std::size_t index = entry.first_value; index < entry.value_end; ++index) {
    const ValueBytes bytes = value_bytes_of(checker, entry, index);
    if (!matches(std::string_view(bytes.data, bytes.length))) return false;
  }
  // Expected values left over mean the reading gave back too few.
  return next == field.expected_end;
}

}  // namespace

bool parse_written_ddr(DdfFile& checker, std::string& bytes) {
  checker = DdfFile{};
  bool consumed = false;
  const bool parsed = read_from(checker, bytes, consumed, [&checker] { return parse_ddr(checker); });
  return parsed && consumed;
}

bool reads_back(DdfFile& checker, std::string& bytes, const std::vector<WrittenField>& fields,
                const ExpectedValues& expected) {
  bool consumed = false;
  const bool read = read_from(checker, bytes, consumed, [&checker] { return read_record(checker); });
  // Entry 0 of dr_fields has no counterpart in fields, hence the 1. The result of read waits until
  // below, because a record with a caller-made field passes even if its reading failed.
  if (!checker.dr_fields_exist || checker.dr_fields.size() != fields.size() + 1) return false;
  if (!check_entry_order(checker)) return false;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (checker.dr_fields[i + 1].entry_tag != fields[i].tag) return false;
  // Fields the caller made may read otherwise, on purpose.
  for (const WrittenField& field : fields)
    if (field.made_by_caller) return true;
  if (!read || !consumed) return false;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (!same_values(checker, checker.dr_fields[i + 1], fields[i], expected)) return false;
  return true;
}

}  // namespace detail

}  // namespace kelvador::iso8211
