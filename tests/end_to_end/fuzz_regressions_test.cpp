// Every input under fuzz/regressions, run through the code its fuzz target
// runs: the ddf_file inputs walked as ddfdump walks a file and copied as
// ddfcopy copies one, the conversion inputs converted with the module their
// first byte picks replaced by the rest. Each must end within the fuzzers'
// time limit and keep the promises the targets check
// (fuzz_inputs::walk_fault, copy_fault, conversion_fault).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/ddf_bytes_copy.h"
#include "fuzz/ddf_bytes_walk.h"
#include "fuzz/module_swap_conversion.h"
#include "support/file_bytes.h"

namespace {

// The fuzzers' -timeout.
constexpr double seconds_allowed = 10.0;

struct RegressionFile {
  std::string name;
  std::filesystem::path path;
};

// The files of one target's folder, by name.
std::vector<RegressionFile> regression_files(const char* target) {
  std::vector<RegressionFile> files;
  const std::filesystem::path folder = std::filesystem::path(KELVADOR_FUZZ_REGRESSIONS) / target;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    files.push_back({name, entry.path()});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return files;
}

std::string file_name(const testing::TestParamInfo<RegressionFile>& info) { return info.param.name; }

// Test listings show the file, not the bytes of the case.
void PrintTo(const RegressionFile& file, std::ostream* out) { *out << file.path.string(); }

template <typename Run>
double seconds_taken(Run run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class DdfFileRegression : public testing::TestWithParam<RegressionFile> {};

TEST_P(DdfFileRegression, WalkEndsInTimeAndClosesItsFile) {
  const std::string bytes = test_support::read_existing_file(GetParam().path);
  fuzz_inputs::DdfBytesWalk walk;
  fuzz_inputs::WalkOutcome outcome;
  const double seconds = seconds_taken([&] { outcome = walk.walk(test_support::as_bytes(bytes)); });
  EXPECT_EQ(fuzz_inputs::walk_fault(outcome), "");
  EXPECT_LT(seconds, seconds_allowed);
}

// The same files copied as ddfcopy copies them.
TEST_P(DdfFileRegression, CopyEndsInTimeAndReadsAsTheInput) {
  const std::string bytes = test_support::read_existing_file(GetParam().path);
  fuzz_inputs::DdfBytesCopy copy;
  fuzz_inputs::CopyOutcome outcome;
  const double seconds = seconds_taken([&] { outcome = copy.copy(test_support::as_bytes(bytes)); });
  EXPECT_EQ(fuzz_inputs::copy_fault(outcome), "");
  EXPECT_LT(seconds, seconds_allowed);
}

INSTANTIATE_TEST_SUITE_P(FuzzRegressions, DdfFileRegression, testing::ValuesIn(regression_files("ddf_file")),
                         file_name);

class ConversionRegression : public testing::TestWithParam<RegressionFile> {};

TEST_P(ConversionRegression, RunEndsInTimeWithACodeAndAReason) {
  const std::string bytes = test_support::read_existing_file(GetParam().path);
  fuzz_inputs::ModuleSwapConversion conversion;
  fuzz_inputs::ConversionOutcome outcome;
  const double seconds = seconds_taken([&] { outcome = conversion.convert_input(test_support::as_bytes(bytes)); });
  EXPECT_EQ(fuzz_inputs::conversion_fault(outcome), "");
  EXPECT_TRUE(outcome.exit_code == 0 || outcome.exit_code == 1) << outcome.exit_code;
  if (outcome.exit_code == 1) {
    EXPECT_NE(outcome.errors.find("kelvador: "), std::string::npos) << outcome.errors;
  }
  EXPECT_LT(seconds, seconds_allowed);
}

INSTANTIATE_TEST_SUITE_P(FuzzRegressions, ConversionRegression, testing::ValuesIn(regression_files("conversion")),
                         file_name);

// A folder that moved would leave the cases above with no files to run.
TEST(FuzzRegressionFolders, AreWhereTheTestsLook) {
  for (const char* target : {"ddf_file", "conversion"}) {
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(KELVADOR_FUZZ_REGRESSIONS) / target)) << target;
  }
}

// The harness itself: the base transfer converts with each of its modules
// put back as it was, also after a run that failed, so every fuzz input
// starts from a transfer that works.
TEST(ConversionHarness, BaseTransferConvertsWithEveryModuleAsItWas) {
  fuzz_inputs::ModuleSwapConversion conversion;
  for (std::size_t module = 0; module < fuzz_inputs::swapped_module_codes.size(); ++module) {
    SCOPED_TRACE(fuzz_inputs::swapped_module_codes.at(module));
    const auto broken = conversion.convert(module, test_support::as_bytes("not a module"));
    EXPECT_EQ(broken.exit_code, 1);
    EXPECT_EQ(fuzz_inputs::conversion_fault(broken), "");
    const auto outcome = conversion.convert(module, test_support::as_bytes(conversion.original_module(module)));
    EXPECT_EQ(outcome.exit_code, 0) << outcome.errors;
    EXPECT_EQ(fuzz_inputs::conversion_fault(outcome), "");
    EXPECT_GT(outcome.dem_size, 0);
  }
}

}  // namespace
