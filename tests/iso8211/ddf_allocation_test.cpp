// The reading library when memory runs out: every call fails cleanly, and
// ddf_open never leaves a stream open that the table of open files does
// not list. Allocations are made to fail one after another by replacing
// operator new in this test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "iso8211/ddf.h"
#include "support/ddf_walk.h"
#include "support/ddf_writer.h"
#include "support/open_descriptors.h"
#include "support/test_support.h"

using namespace kelvador::iso8211;

namespace {

// Allocations left before one fails; negative: none fails. Only the
// library's calls count (armed), not the test's own strings.
long allocations_left = -1;
bool armed = false;

void* allocate(std::size_t size) {
  if (armed && allocations_left == 0) {
    allocations_left = -1;
    throw std::bad_alloc();
  }
  if (armed && allocations_left > 0) --allocations_left;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

// Runs one library call with the allocation budget armed.
template <typename Call>
int counted(Call call) {
  armed = true;
  const int result = call();
  armed = false;
  return result;
}

// One value as a walk hands it out.
struct Step {
  std::int16_t status = 0;
  std::string tag;
  std::string value;
  std::string label;
  std::string format;
  bool operator==(const Step&) const = default;
};

// Walks the file like ddfdump, counting only the library's allocations.
std::vector<Step> walk(const std::string& path) {
  std::vector<Step> steps;
  steps.reserve(16);
  std::int32_t level = 0;
  std::string ext(8, ' ');
  std::string charset(8, ' ');
  std::string ddr(1024, ' ');
  std::FILE* stream = nullptr;
  const int opened = counted([&] { return ddf_open(path, 'R', level, ext, charset, stream); });
  std::int16_t status = 0;
  if (opened != 0 && counted([&] { return ddf_read_ddr(stream, ddr, status); }) != 0) {
    Step step;
    for (std::string* text : {&step.tag, &step.value, &step.label, &step.format}) text->reserve(64);
    char leader = 0;
    std::int32_t length = 0;
    while (counted([&] { return ddf_read_subfield(stream, step.tag, leader, step.value, length, step.status); }) != 0 &&
           counted([&] { return ddf_check_subfield(stream, step.tag, step.label, step.format); }) != 0) {
      steps.push_back(step);
      if (step.status == DDF_FILE_END) break;
    }
  }
  if (stream != nullptr) {
    EXPECT_EQ(counted([&] { return ddf_close(stream); }), 1);
  }
  return steps;
}

TEST(DdfAllocation, FailedOpenLeavesNoStreamBehind) {
  test_support::TempDir dir;
  const std::string path = dir.file("a.ddf");
  test_support::write_file(path, ddf_walk::ddr_with({ddf_walk::describe("ATTR", "1600;&", "VAL", "(A)")}) +
                                   ddf_walk::record_with({{"ATTR", ddf_writer::units({"x"})}}));
  const int before = test_support::open_descriptor_count();
  bool opened = false;
  for (long failing = 0; failing < 100 && !opened; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " fails");
    std::int32_t level = 0;
    std::string ext;
    std::string charset;
    std::FILE* stream = nullptr;
    allocations_left = failing;
    const int result = counted([&] { return ddf_open(path, 'R', level, ext, charset, stream); });
    allocations_left = -1;
    opened = result == 1;
    // Whatever stream the call left must be one the table knows.
    if (stream != nullptr) {
      EXPECT_EQ(ddf_close(stream), 1);
    }
    EXPECT_EQ(test_support::open_descriptor_count(), before);
  }
  EXPECT_TRUE(opened);
}

TEST(DdfAllocation, EveryCallFailsCleanlyWhenMemoryRunsOut) {
  test_support::TempDir dir;
  const std::string path = dir.file("a.ddf");
  test_support::write_file(path, ddf_walk::ddr_with({ddf_walk::describe("ATTR", "1600;&", "A!B", "(A,I(3))")}) +
                                   ddf_walk::record_with({{"ATTR", "xy\x1f" "123\x1e"}}));
  const std::vector<Step> complete = walk(path);
  ASSERT_EQ(complete.size(), 3u);
  for (long failing = 0; failing < 400; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " fails");
    allocations_left = failing;
    const std::vector<Step> steps = walk(path);
    allocations_left = -1;
    // A walk that memory cut short stops on a failure, never on a wrong value.
    ASSERT_LE(steps.size(), complete.size());
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], complete[i]) << "value " << i;
  }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
