// Mistakes users make: a wrong or missing cell id, a path that leads
// nowhere, a folder or archive of several transfers, a cell store that
// cannot be made. Each ends with exit code 1 and one reason line that names
// what to give or do, leaves the earlier DEM as it was and no temporary
// file; where standard output and error share a file, the reason begins a
// line of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/archive_writer.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using kelvador_fixture::Transfer;

const std::string earlier_dem = "the DEM of an earlier run\n";

struct Mistake {
  const char* what;
  std::vector<std::string> arguments;
  std::string reason;
  // What the folder holds besides the transfer TEST.
  std::function<void(const fs::path&)> arrange = [](const fs::path&) {};
  // The DEM a right run would have written, which holds an earlier DEM.
  std::string dem_name = "out.dem";
};

void copy_in(const fs::path& dir, const std::string& from, const std::string& to) {
  fs::copy_file(dir / from, dir / to);
}

// The names in dir but the cell store, which a run leaves behind.
std::vector<std::string> files_but_store(const fs::path& dir) {
  std::vector<std::string> names = test_support::file_names(dir);
  std::erase(names, "random.fil");
  return names;
}

TEST(KelvadorMistakes, EachEndsWithAReasonThatSaysWhatToGiveAndLeavesTheEarlierDem) {
  const std::string one_module = "the transfer TEST has the cell module TESTCEL0.DDF: give the cell id L0";
  const Mistake mistakes[] = {
      {"a cell id the transfer lacks", {"TEST", "out", "L1"},
       "the cell id \"L1\" names no cell module (there is no TESTCEL1.DDF); " + one_module},
      {"the cell module's code for the cell id", {"TEST", "out", "CEL0"},
       "the cell id \"CEL0\" names no cell module (there is no TESTCECEL0.DDF); " + one_module},
      {"an empty cell id", {"TEST", "out", ""},
       "the cell id \"\" names no cell module (there is no TESTCE.DDF); " + one_module},
      {"the output name and the cell id swapped", {"TEST", "L0", "alanson"},
       "the cell id \"alanson\" names no cell module (there is no TESTCEalanson.DDF); " + one_module,
       [](const fs::path&) {}, "L0.dem"},
      {"no cell id: the input ends", {"TEST", "out"},
       "standard input ended with no answer for the cell id (the third prompt); " + one_module},
      {"a wrong cell id, two cell modules", {"TEST", "out", "L2"},
       "the cell id \"L2\" names no cell module (there is no TESTCEL2.DDF); the transfer TEST has the cell modules "
       "TESTCEL0.DDF and TESTCEL1.DDF: give the cell id L0 or L1",
       [](const fs::path& dir) { copy_in(dir, "TESTCEL0.DDF", "TESTCEL1.DDF"); }},
      {"no cell module at all", {"TEST", "out", "L0"},
       "the cell id \"L0\" names no cell module (there is no TESTCEL0.DDF); the transfer TEST has no cell module (no "
       "file TESTCE??.DDF beside its TESTIDEN.DDF): its cells are missing, and no cell id converts it",
       [](const fs::path& dir) { fs::remove(dir / "TESTCEL0.DDF"); }},
      {"an archive that is not there", {"nonexist.zip", "out", "L0"},
       "no such file or folder: nonexist.zip; the current folder holds the transfer TEST: name it as TEST"},
      {"a mistyped folder", {"tset/TEST", "out", "L0"}, "no such file or folder: tset/TEST (there is no folder tset)"},
      {"a mistyped base name", {"sub/TSET", "out", "L0"},
       "no such file or folder: sub/TSET; the folder sub holds the transfer TEST: name it as sub/TEST",
       [](const fs::path& dir) {
         fs::create_directory(dir / "sub");
         for (const auto& entry : fs::directory_iterator(dir))
           if (entry.path().extension() == ".DDF") fs::copy_file(entry.path(), dir / "sub" / entry.path().filename());
       }},
      {"a folder of two transfers", {".", "out", "L0"},
       "the folder . holds more than one transfer (TEST, TWIN): name one of them after its path, as ./TEST",
       [](const fs::path& dir) { copy_in(dir, "TESTIDEN.DDF", "TWINIDEN.DDF"); }},
      {"an archive of two transfers", {"two.tar", "out", "L0"},
       "the archive two.tar holds more than one transfer (TEST, TWIN): name one of them after its path, as "
       "two.tar/TEST",
       [](const fs::path& dir) {
         const std::string iden = test_support::read_file(dir / "TESTIDEN.DDF");
         archive_writer::write(dir / "two.tar", archive_writer::Format::tar,
                               {archive_writer::file("TESTIDEN.DDF", iden), archive_writer::file("TWINIDEN.DDF", iden)});
       }},
      {"a module file beside no identification module", {"TESTCEL0.DDF", "out", "L0"},
       "the module TESTCEL0.DDF has no identification module TESTIDEN.DDF beside it",
       [](const fs::path& dir) { fs::remove(dir / "TESTIDEN.DDF"); }},
  };
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.what);
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(Transfer{}, dir.path());
    m.arrange(dir.path());
    test_support::write_file(dir.file(m.dem_name), earlier_dem);
    const std::vector<std::string> before = files_but_store(dir.path());
    const auto result = kelvador_fixture::run_kelvador(dir.path(), m.arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "kelvador: " + m.reason + "\n");
    EXPECT_EQ(test_support::read_file(dir.path() / m.dem_name), earlier_dem);
    EXPECT_EQ(files_but_store(dir.path()), before);
  }
}

// A working folder that was removed under the run: the store cannot be
// made there, and the reason says where it goes and how to choose another.
TEST(KelvadorMistakes, ACellStoreThatCannotBeMadeSaysWhereItGoes) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  test_support::write_file(dir.file("out.dem"), earlier_dem);
  const std::vector<std::string> before = files_but_store(dir.path());
  fs::create_directory(dir.path() / "gone");
  const std::string kelvador = (test_support::binary_dir() / "kelvador").string();
  const auto result = test_support::run(
      {"/bin/sh", "-c", "cd gone && rmdir ../gone && exec \"$0\" ../TEST ../out L0", kelvador}, dir.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err,
            "kelvador: cannot create random.fil: No such file or directory; the cell store random.fil is made in the "
            "current folder: run kelvador from another folder, one you can write in (BASE and OUTPUT may be paths)\n");
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem"), earlier_dem);
  EXPECT_EQ(files_but_store(dir.path()), before);
}

// With standard error on standard output (2>&1) the reason starts a line
// of its own, also after a console text that ends without a line end; the
// console's bytes are those of a run with two streams.
TEST(KelvadorMistakes, TheReasonBeginsItsOwnLineWhereBothStreamsShareAFile) {
  const std::vector<std::string> cases[] = {
      {".", "out", "L0"},           // the console ends in "CAN'T OPEN 'DEM' IDEN FILE .IDEN.DDF"
      {"TEST", "out", "L1"},        // it ends in a line end
      {"NONE", "out", "L0"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments.front() + " " + arguments.back());
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(Transfer{}, dir.path());
    copy_in(dir.path(), "TESTIDEN.DDF", "TWINIDEN.DDF");
    const auto apart = kelvador_fixture::run_kelvador(dir.path(), arguments);
    test_support::RunOptions merged;
    merged.errors_to_output = true;
    const auto together = kelvador_fixture::run_kelvador(dir.path(), arguments, merged);
    ASSERT_EQ(apart.exit_code, 1);
    EXPECT_EQ(together.exit_code, 1);
    const std::string line_end = apart.out.ends_with('\n') ? "" : "\n";
    EXPECT_EQ(together.out, apart.out + line_end + apart.err);
  }
}

// On a terminal, where both streams go when nothing redirects them, too:
// script(1) runs kelvador on a pseudo-terminal of its own.
TEST(KelvadorMistakes, TheReasonBeginsItsOwnLineOnATerminal) {
  if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "script (bsdutils) is missing";
  test_support::TempDir dir;
  const std::string kelvador = (test_support::binary_dir() / "kelvador").string();
  const auto result =
      test_support::run({"/usr/bin/script", "-qec", "'" + kelvador + "' NONE out L0", "/dev/null"}, dir.path());
  EXPECT_EQ(result.exit_code, 1);
  // The terminal shows each line end as CR LF.
  EXPECT_TRUE(result.out.ends_with("IDEN FILE NONEIDEN.DDF\r\nkelvador: no such file or folder: NONE\r\n"))
      << result.out;
}

}  // namespace
