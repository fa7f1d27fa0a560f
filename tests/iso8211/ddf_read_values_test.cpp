// ddf_read_values hands out a field of one whole-byte binary subfield at a
// time, and must give what ddf_read_subfield gives value by value: the same
// values, statuses, labels and formats, and the same failures, on fields of
// every shape that reach it (cut short, leader reuse, a field terminator
// kept or missing, wrong lengths, records of other lengths). Such fields are
// also cut as one run; their values must be those of a field cut value by
// value (the same subfield written twice in the format).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ddfdump/dump_text.h"
#include "iso8211/ddf.h"
#include "support/ddf_walk.h"
#include "support/ddf_writer.h"
#include "support/test_support.h"

using namespace kelvador::iso8211;

namespace {

using ddf_walk::Value;

const std::string FT(1, ddf_writer::field_terminator);

// Walks the file with ddf_read_values, each span unfolded into its values.
// Labels come from ddf_check_subfield, which names a span's last value, so
// only those are kept; the others are left empty on both sides.
ddf_walk::Walk walk_in_spans(const std::string& path) {
  ddf_walk::Walk result;
  std::int32_t level = 0;
  std::string ext;
  std::string charset;
  std::FILE* stream = nullptr;
  DdfStreamGuard file(stream);
  result.open = ddf_open(path, 'R', level, ext, charset, stream);
  std::string ddr;
  std::int16_t status = 0;
  if (result.open != 0) result.ddr = ddf_read_ddr(stream, ddr, status);
  result.ddr_status = status;
  for (int guard = 0; result.ddr != 0 && guard < 1000000; ++guard) {
    std::string tag;
    char leader = 0;
    DdfValueSpan span;
    if (ddf_read_values(stream, tag, leader, span, status) == 0) {
      result.end_status = status;
      break;
    }
    std::string label;
    std::string format;
    const int checked = ddf_check_subfield(stream, tag, label, format);
    for (std::int32_t i = 0; i < span.count; ++i) {
      Value v;
      v.status = i == span.count - 1 ? status : i == 0 ? span.first_status : DDF_IN_FIELD;
      v.tag = tag;
      v.leader_id = leader;
      v.format = format;
      v.length = span.length;
      if (i == span.count - 1) v.label = label;
      const std::string bytes(span.bytes + static_cast<std::ptrdiff_t>(i) * span.length,
                              static_cast<std::size_t>(span.length));
      if (format.find('B') == std::string::npos) {
        dump_text::put_text(v.value, bytes);
      } else {
        dump_text::put_hex(v.value, bytes, span.length);
      }
      result.values.push_back(v);
    }
    if (checked == 0 || status == DDF_FILE_END) break;
  }
  result.close = file.close();
  return result;
}

// The labels that a span walk cannot see blanked in a value-by-value walk.
void blank_hidden_labels(const ddf_walk::Walk& spans, ddf_walk::Walk& values) {
  for (std::size_t i = 0; i < values.values.size() && i < spans.values.size(); ++i)
    if (spans.values[i].label.empty()) values.values[i].label.clear();
}

struct Shape {
  std::string controls;  // vector or array field
  std::string labels;
  std::string format;    // one whole-byte binary subfield
  std::string twice;     // the same subfield twice: cut value by value
  int bytes;
};

std::string random_bytes(std::mt19937& random, std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(random() % 256);
  return bytes;
}

// One field's data: whole values, sometimes a broken tail, a terminator or
// not.
std::string field_data(std::mt19937& random, int bytes) {
  std::string data = random_bytes(random, static_cast<std::size_t>(bytes) * (random() % 9));
  if (random() % 4 == 0) data += random_bytes(random, random() % 3);
  if (random() % 5 != 0) data += FT;
  return data;
}

// A file of random records of cell fields and other fields, with leader
// reuse, short records and a cut-short end among them.
std::string random_file(std::mt19937& random, const Shape& shape, const std::string& format) {
  using ddf_walk::describe;
  std::string bytes = ddf_walk::ddr_with({describe("CELL", "1600;&", "ROWI!COLI", "(2I(3))"),
                                          describe("CVLS", shape.controls, shape.labels, format),
                                          describe("NOTE", "1600;&", "TEXT", "(A)")});
  const int records = 1 + static_cast<int>(random() % 5);
  const bool reuse = random() % 3 == 0;
  for (int r = 0; r < records; ++r) {
    std::vector<ddf_writer::Field> fields;
    if (random() % 2 == 0) fields.push_back({"CELL", "001002" + FT});
    fields.push_back({"CVLS", field_data(random, shape.bytes)});
    if (random() % 3 == 0) fields.push_back({"NOTE", ddf_writer::units({"n"})});
    ddf_writer::RecordOptions options;
    if (reuse && r == 0) options.leader_id = 'R';
    std::string record = reuse && r > 0 ? ddf_writer::field_area({{"0001", "1" + FT}, fields.back()})
                                        : ddf_walk::record_with(fields, options);
    // A wrong length in the directory now and then.
    if (!reuse && random() % 6 == 0 && record.size() > 30) record[26] = static_cast<char>('0' + random() % 10);
    bytes += record;
  }
  if (random() % 4 == 0) bytes.resize(bytes.size() - random() % 7);
  return bytes;
}

TEST(DdfReadValues, SpansAndRunsGiveWhatValueByValueReadingGives) {
  const Shape shapes[] = {
      {"1600;&", "VALS", "(B(16))", "(B(16),B(16))", 2},
      {"2600;&", "*ELEVATION", "(B(16))", "(B(16),B(16))", 2},
      {"1600;&", "A!B!C", "(B(32))", "(B(32),B(32))", 4},
      {"2600;&", "*X!Y", "(B(8))", "(B(8),B(8))", 1},
      {"1600;&", "A*B!C", "(3B(24))", "(B(24),B(24))", 3},
  };
  test_support::TempDir dir;
  std::mt19937 random(20261224);
  int files = 0;
  for (int round = 0; round < 300; ++round) {
    for (const Shape& shape : shapes) {
      const std::uint32_t seed = random();
      std::mt19937 one(seed);
      std::mt19937 other(seed);
      const std::string run_path = dir.file("run" + std::to_string(files) + ".DDF");
      const std::string twice_path = dir.file("twice" + std::to_string(files++) + ".DDF");
      test_support::write_file(run_path, random_file(one, shape, shape.format));
      test_support::write_file(twice_path, random_file(other, shape, shape.twice));
      SCOPED_TRACE(shape.format + " seed " + std::to_string(seed));
      const ddf_walk::Walk values = ddf_walk::walk(run_path);
      // Cut as a run or value by value: the same walk.
      const ddf_walk::Walk by_value = ddf_walk::walk(twice_path);
      ASSERT_EQ(ddf_walk::lines(values), ddf_walk::lines(by_value));
      ASSERT_EQ(values.values, by_value.values);
      ASSERT_EQ(values.end_status, by_value.end_status);
      // Handed out in spans or one by one: the same values.
      const ddf_walk::Walk spans = walk_in_spans(run_path);
      ddf_walk::Walk expected = values;
      blank_hidden_labels(spans, expected);
      ASSERT_EQ(ddf_walk::lines(spans), ddf_walk::lines(expected));
      ASSERT_EQ(spans.values, expected.values);
      ASSERT_EQ(spans.end_status, expected.end_status);
      ASSERT_EQ(spans.close, expected.close);
    }
  }
}

}  // namespace
