// Runs that fail for reasons outside the transfer: the machine refuses
// memory. The run must end with the failure exit code and a reason, not
// with an abort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvador_fixture.h"
#include "test_support.h"

namespace {

test_support::RunOptions with_fault(const std::string& fault) {
  test_support::RunOptions options;
  options.environment = {std::string("LD_PRELOAD=") + KELVADOR_FAULTS_LIBRARY, "KELVADOR_FAULT=" + fault};
  return options;
}

TEST(KelvadorFailures, RefusedMemoryEndsTheRunWithAReason) {
  if (test_support::sanitized_build()) GTEST_SKIP() << "a preloaded library cannot run under the sanitizers";
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(kelvador_fixture::Transfer{}, dir.path());
  // The cell store's write buffer is the first allocation of a megabyte.
  const auto result = kelvador_fixture::run_kelvador(dir.path(), {"TEST", "out", "L0"}, with_fault("alloc-above:1000000"));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "kelvador: out of memory\n");
  EXPECT_EQ(kelvador_fixture::without_banner(result.out),
            kelvador_fixture::default_summary(2, 2) + "creating random access file \n");
}

}  // namespace
