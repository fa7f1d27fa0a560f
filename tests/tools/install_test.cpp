// Installing: cmake --install puts the programs and their manual pages
// under a prefix, and cpack makes a Debian package of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

bool on_path(const std::string& name) {
  const std::string command = "command -v " + name + " > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(Install, ProgramsAndManualPagesLandUnderThePrefix) {
  test_support::TempDir dir;
  const auto installed = test_support::run(
      {KELVADOR_CMAKE_COMMAND, "--install", test_support::binary_dir().string(), "--prefix", dir.file("usr")},
      dir.path());
  ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
  for (const char* file : {"usr/bin/kelvador", "usr/bin/ddfdump", "usr/bin/ddfcopy", "usr/share/man/man1/kelvador.1",
                           "usr/share/man/man1/ddfdump.1", "usr/share/man/man1/ddfcopy.1"})
    EXPECT_TRUE(fs::is_regular_file(dir.path() / file)) << file;
  const auto version = test_support::run({dir.file("usr/bin/kelvador"), "--version"}, dir.path());
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "kelvador 0.1.0\n");

  if (!on_path("man")) {
    if (test_support::under_ci()) FAIL() << "man is missing under CI";
    GTEST_SKIP() << "man not on the PATH";
  }
  for (const char* page : {"kelvador", "ddfdump", "ddfcopy"}) {
    SCOPED_TRACE(page);
    test_support::RunOptions plain;
    plain.environment = {"MANWIDTH=80", "MAN_KEEP_FORMATTING=0"};
    const auto shown = test_support::run(
        {"/bin/sh", "-c", std::string("man -l usr/share/man/man1/") + page + ".1 | col -b"}, dir.path(), plain);
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_NE(shown.out.find("NAME"), std::string::npos);
    EXPECT_NE(shown.out.find("EXIT STATUS"), std::string::npos);
    EXPECT_EQ(shown.out.find("@PROJECT_VERSION@"), std::string::npos);
  }
  const auto kelvador_page = test_support::run(
      {"/bin/sh", "-c", "MANWIDTH=80 man -l usr/share/man/man1/kelvador.1 | col -b"}, dir.path());
  for (const char* part : {"random.fil", "CATD.DDF", ".tar.gz", "xargs", "--record-end=none", "gdalwarp -srcnodata"})
    EXPECT_NE(kelvador_page.out.find(part), std::string::npos) << part;
}

TEST(Install, CpackMakesADebianPackage) {
  if (!on_path("dpkg-deb")) GTEST_SKIP() << "dpkg-deb not on the PATH";
  test_support::TempDir dir;
  const auto packed = test_support::run({KELVADOR_CPACK_COMMAND, "-G", "DEB", "-B", dir.file("out"), "--config",
                                         (test_support::binary_dir() / "CPackConfig.cmake").string()},
                                        dir.path());
  ASSERT_EQ(packed.exit_code, 0) << packed.out << packed.err;
  const fs::path package = dir.path() / "out" / "kelvador_0.1.0_amd64.deb";
  ASSERT_TRUE(fs::exists(package)) << packed.out;
  const auto listed = test_support::run({"/bin/sh", "-c", "dpkg-deb -c " + package.string()}, dir.path());
  for (const char* file : {"./usr/bin/kelvador", "./usr/bin/ddfdump", "./usr/bin/ddfcopy",
                           "./usr/share/man/man1/kelvador.1", "./usr/share/man/man1/ddfdump.1",
                           "./usr/share/man/man1/ddfcopy.1"})
    EXPECT_NE(listed.out.find(file), std::string::npos) << file;
}

}  // namespace
