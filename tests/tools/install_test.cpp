// Installing: cmake --install puts the programs, their manual pages and
// the package's documents under a prefix, and cpack makes a Debian package
// of them that Debian's own tools find sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the real install and packaging steps into a temporary folder and inspects what they leave
// there. One test installs the build tree under a prefix, runs an installed program and renders
// the manual pages; the other has cpack build a .deb, then reads its listing, its control fields
// and its unpacked files. Steps that later ones build on use ASSERT, so a failed install or a
// missing package ends the test at once. Where on_path finds a tool absent, by the shell's exit
// status, the rest of that test is skipped on a developer's machine but fails under CI.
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
  for (const char* file : {"usr/bin/kelvador", "usr/bin/ddfdump", "usr/bin/ddfcopy", "usr/share/man/man1/kelvador.1.gz",
                           "usr/share/man/man1/ddfdump.1.gz", "usr/share/man/man1/ddfcopy.1.gz",
                           "usr/share/doc/kelvador/copyright", "usr/share/doc/kelvador/changelog.gz"})
    EXPECT_TRUE(fs::is_regular_file(dir.path() / file)) << file;
  const auto version = test_support::run({dir.file("usr/bin/kelvador"), "--version"}, dir.path());
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "kelvador 0.1.0\n");

  // Both branches return from the test body, so only the page checks below depend on man; the file
  // and version checks above have already counted.
  if (!on_path("man")) {
    if (test_support::under_ci()) FAIL() << "man is missing under CI";
    GTEST_SKIP() << "man not on the PATH";
  }
  for (const char* page : {"kelvador", "ddfdump", "ddfcopy"}) {
    SCOPED_TRACE(page);
    test_support::RunOptions plain;
    plain.environment = {"MANWIDTH=80", "MAN_KEEP_FORMATTING=0"};
    // col -b removes the overstriking man uses for bold, so a heading can be found as plain text.
    const auto shown = test_support::run(
        {"/bin/sh", "-c", std::string("man -l usr/share/man/man1/") + page + ".1.gz | col -b"}, dir.path(), plain);
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_NE(shown.out.find("NAME"), std::string::npos);
    EXPECT_NE(shown.out.find("EXIT STATUS"), std::string::npos);
    // The marker would survive only if CMake had not filled in the version when it configured the
    // page.
    EXPECT_EQ(shown.out.find("@PROJECT_VERSION@"), std::string::npos);
  }
  const auto kelvador_page = test_support::run(
      {"/bin/sh", "-c", "MANWIDTH=80 man -l usr/share/man/man1/kelvador.1.gz | col -b"}, dir.path());
  for (const char* part : {"random.fil", "CATD.DDF", ".tar.gz", "xargs", "--record-end=none", "gdalwarp -srcnodata"})
    EXPECT_NE(kelvador_page.out.find(part), std::string::npos) << part;
}

// A gzip stream as Debian wants its pages and changelogs (gzip -9n): no
// file name, no time stamp, best compression; and what it unpacks to.
void expect_debian_gzip(const std::string& bytes, const std::string& path) {
  // A gzip stream has at least a 10-byte header and an 8-byte trailer. The size is asserted
  // because the checks below index into the header.
  ASSERT_GE(bytes.size(), 18u) << path;
  EXPECT_EQ(bytes.substr(0, 3), std::string("\x1f\x8b\x08", 3)) << path;
  // Byte 3 holds the flags; bit 0x08 says that the original file name follows the header.
  EXPECT_EQ(bytes[3] & 0x08, 0) << path << ": a file name is stored";
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << path << ": a time stamp is stored";
  // Byte 8 is the extra-flags byte, where 2 marks deflate's slowest, strongest setting.
  EXPECT_EQ(bytes[8], '\x02') << path << ": not the best compression";
}

// Uses EXPECT, so a failing command is reported and its output still returned; gtest's ASSERT
// cannot be used in a function that returns a value.
std::string shell_out(const std::string& command, const std::filesystem::path& folder) {
  const auto result = test_support::run({"/bin/sh", "-c", command}, folder);
  EXPECT_EQ(result.exit_code, 0) << command << "\n" << result.err;
  return result.out;
}

// The package as dpkg-deb shows it: the programs stripped, the pages and
// the changelog compressed, the copyright file in Debian's format, a
// description of more than its summary, dependencies with the versions the
// binaries need; and, where lintian is installed, nothing it calls an error
// or a warning.
TEST(Install, CpackMakesADebianPackage) {
  if (!on_path("dpkg-deb")) {
    if (test_support::under_ci()) FAIL() << "dpkg-deb is missing under CI";
    GTEST_SKIP() << "dpkg-deb not on the PATH";
  }
  test_support::TempDir dir;
  const auto packed = test_support::run({KELVADOR_CPACK_COMMAND, "-G", "DEB", "-B", dir.file("out"), "--config",
                                         (test_support::binary_dir() / "CPackConfig.cmake").string()},
                                        dir.path());
  ASSERT_EQ(packed.exit_code, 0) << packed.out << packed.err;
  // Version and architecture are part of the name, so a version change must be made here as well
  // as in the --version check.
  const fs::path package = dir.path() / "out" / "kelvador_0.1.0_amd64.deb";
  ASSERT_TRUE(fs::exists(package)) << packed.out;
  const std::string deb = package.string();
  const std::string listed = shell_out("dpkg-deb -c " + deb, dir.path());
  // The newline added to each name ties it to the end of a listing line, so a longer path that
  // merely begins the same does not match.
  for (const char* file : {"./usr/bin/kelvador", "./usr/bin/ddfdump", "./usr/bin/ddfcopy",
                           "./usr/share/man/man1/kelvador.1.gz", "./usr/share/man/man1/ddfdump.1.gz",
                           "./usr/share/man/man1/ddfcopy.1.gz", "./usr/share/doc/kelvador/copyright",
                           "./usr/share/doc/kelvador/changelog.gz"})
    EXPECT_NE(listed.find(std::string(file) + "\n"), std::string::npos) << file;

  const std::string depends = shell_out("dpkg-deb -f " + deb + " Depends", dir.path());
  // Only the presence of a minimum version is checked, as the number itself depends on the
  // libraries built against.
  for (const char* library : {"libarchive13 (>= ", "libc6 (>= ", "libstdc++6 (>= "})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  const std::string description = shell_out("dpkg-deb -f " + deb + " Description", dir.path());
  // More than four newlines means at least five lines, the summary included.
  EXPECT_GT(std::count(description.begin(), description.end(), '\n'), 4) << description;

  shell_out("dpkg-deb -x " + deb + " unpacked", dir.path());
  const fs::path unpacked = dir.path() / "unpacked";
  for (const char* program : {"kelvador", "ddfdump", "ddfcopy"}) {
    const std::string sections = shell_out("readelf -S --wide unpacked/usr/bin/" + std::string(program), dir.path());
    EXPECT_EQ(sections.find(".symtab"), std::string::npos) << program << " is not stripped";
    EXPECT_EQ(sections.find(".debug_"), std::string::npos) << program << " holds debugging sections";
  }
  for (const char* page : {"kelvador.1", "ddfdump.1", "ddfcopy.1"}) {
    const std::string path = "usr/share/man/man1/" + std::string(page) + ".gz";
    expect_debian_gzip(test_support::read_file(unpacked / path), path);
    // Packaging may compress a page but not alter it: unpacked, it must equal the page in the
    // build tree byte for byte.
    EXPECT_EQ(shell_out("gzip -dc unpacked/" + path, dir.path()),
              test_support::read_file(test_support::binary_dir() / "man" / page));
  }
  expect_debian_gzip(test_support::read_file(unpacked / "usr/share/doc/kelvador/changelog.gz"), "changelog.gz");
  const std::string copyright = test_support::read_file(unpacked / "usr/share/doc/kelvador/copyright");
  // rfind with position 0 can match only at the start, so this tests that the file begins with the
  // Format line.
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  EXPECT_NE(copyright.find("\nFiles: *\n"), std::string::npos);

  if (!on_path("lintian")) {
    if (test_support::under_ci()) FAIL() << "lintian is missing under CI";
    GTEST_SKIP() << "lintian not on the PATH";
  }
  const auto checked = test_support::run({"/bin/sh", "-c", "lintian --fail-on error,warning " + deb}, dir.path());
  EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
  // Stricter than the exit status: anything printed to standard output fails the test, whatever
  // its severity.
  EXPECT_EQ(checked.out, "") << "lintian's findings";
}

}  // namespace
