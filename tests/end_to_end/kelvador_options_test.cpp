// The option words: --help, -h and --version as the one and only argument
// (with anything beside them they are base names, as before), any other
// word like an option refused there, and --record-end before the three
// positional arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program/src/option_words.h"
#include "support/kelvador_fixture.h"
#include "support/test_support.h"

using kelvador::program::help_text;

namespace {

TEST(KelvadorOptions, HelpAndVersionAnswerAndWriteNothing) {
  struct OptionCase {
    const char* word;
    std::string out;
  };
  const OptionCase cases[] = {{"--help", help_text}, {"-h", help_text}, {"--version", "kelvador 0.1.0\n"}};
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.word);
    test_support::TempDir dir;
    const auto result = kelvador_fixture::run_kelvador(dir.path(), {c.word});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(KelvadorOptions, HelpTellsTheArgumentsTheFilesAndTheExitCodes) {
  const std::string help = help_text;
  for (const char* part : {"BASE", "OUTPUT", "CELL_ID", "OUTPUT.dem", "random.fil", "standard error", "Exit codes",
                           "CATD.DDF", ".tar.gz", ".zip", "--record-end=crlf|lf|none", "GDAL",
                           // an example, the three forms of BASE, an earlier DEM after a failure
                           "kelvador 1107.tar.gz alanson L0", "../1107/1107,", "../1107,", "dems/1107",
                           "two.tar.gz/1107", "leaves an earlier OUTPUT.dem as it was",
                           // the batch form for many transfers
                           "kelvador --batch [-j N]", "OUTDIR/NAME.dem", "OUTDIR/NAME.log"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  std::size_t line_start = 0;
  while (line_start < help.size()) {
    const std::size_t line_end = help.find('\n', line_start);
    EXPECT_LE(line_end - line_start, 79u) << help.substr(line_start, line_end - line_start);
    line_start = line_end + 1;
  }
}

// A word like an option that names no file, alone, is refused before
// anything is printed or written; a transfer named so still converts.
TEST(KelvadorOptions, UnknownOptionWordsAreRefused) {
  for (const char* word : {"-v", "--helpp", "--version=1", "-\x1b"}) {
    SCOPED_TRACE(word);
    test_support::TempDir dir;
    const auto result = kelvador_fixture::run_kelvador(dir.path(), {word}, "TEST out L0\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    const std::string shown = std::string(word) == "-\x1b" ? "-\\x1b" : word;
    EXPECT_EQ(result.err, "kelvador: unknown option " + shown + " (kelvador --help lists the options)\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
  kelvador_fixture::Transfer dashed;
  dashed.base = "-x";
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(dashed, dir.path());
  const auto converted = kelvador_fixture::run_kelvador(dir.path(), {"-x"}, "out L0\n");
  EXPECT_EQ(converted.exit_code, 0) << converted.err;
  EXPECT_EQ(test_support::read_file(dir.path() / "out.dem").size(), 4u * 1026u);
}

// Beside other arguments an option word is a base name as it always was.
TEST(KelvadorOptions, WithOtherArgumentsTheWordIsABaseName) {
  test_support::TempDir dir;
  const auto result = kelvador_fixture::run_kelvador(dir.path(), {"--help", "out", "L0"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(kelvador_fixture::without_banner(result.out), "\nCAN'T OPEN 'DEM' IDEN FILE --helpIDEN.DDF");
}

struct RecordEndCase {
  std::vector<std::string> options;
  std::string record_end;
};

// The two bytes after each record: CR LF, LF or nothing, in every record
// (header, profiles, accuracy record); the cell store keeps its CR LF.
TEST(KelvadorOptions, RecordEndFollowsEveryRecordOfTheDem) {
  const kelvador_fixture::Converted crlf = kelvador_fixture::convert(kelvador_fixture::Transfer{});
  ASSERT_EQ(crlf.result.exit_code, 0);
  ASSERT_EQ(crlf.records.size(), 4u);
  const RecordEndCase cases[] = {
      {{"--record-end=crlf"}, "\r\n"}, {{"--record-end", "crlf"}, "\r\n"}, {{"--record-end=lf"}, "\n"},
      {{"--record-end", "lf"}, "\n"},   {{"--record-end=none"}, ""},       {{"--record-end", "none"}, ""},
      {{"--record-end=none", "--record-end", "lf"}, "\n"},
  };
  for (const RecordEndCase& c : cases) {
    SCOPED_TRACE(c.options.front() + (c.options.size() > 1 ? " " + c.options[1] : std::string()));
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"TEST", "out", "L0"});
    const kelvador_fixture::Converted run = kelvador_fixture::convert(kelvador_fixture::Transfer{}, arguments);
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    std::string expected;
    for (const std::string& record : crlf.records) expected += record.substr(0, 1024) + c.record_end;
    EXPECT_EQ(run.dem, expected);
    EXPECT_EQ(run.result.out, crlf.result.out);
    EXPECT_EQ(run.store, crlf.store);
  }
}

// A wrong value is refused before anything is asked, printed or written.
TEST(KelvadorOptions, RecordEndTakesOnlyItsThreeValues) {
  struct WrongCase {
    std::vector<std::string> arguments;
    std::string reason;
  };
  const WrongCase cases[] = {
      {{"--record-end=cr", "TEST", "out", "L0"}, "--record-end takes crlf, lf or none, not 'cr'"},
      {{"--record-end=", "TEST", "out", "L0"}, "--record-end takes crlf, lf or none, not ''"},
      {{"--record-end", "LF", "TEST", "out", "L0"}, "--record-end takes crlf, lf or none, not 'LF'"},
      {{"--record-end", "TEST", "out", "L0"}, "--record-end takes crlf, lf or none, not 'TEST'"},
      {{"--record-end"}, "--record-end needs a value: crlf, lf or none"},
      {{"--record-end=lf", "--record-end"}, "--record-end needs a value: crlf, lf or none"},
  };
  for (const WrongCase& c : cases) {
    SCOPED_TRACE(c.reason);
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(kelvador_fixture::Transfer{}, dir.path());
    const std::vector<std::string> transfer_files = test_support::file_names(dir.path());
    const auto result = kelvador_fixture::run_kelvador(dir.path(), c.arguments, "TEST out L0\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kelvador: " + c.reason + "\n");
    EXPECT_EQ(test_support::file_names(dir.path()), transfer_files);
  }
}

// After the three positional arguments the word is ignored, as any fourth
// argument is; between them it is a positional argument, as before.
TEST(KelvadorOptions, RecordEndCountsOnlyBeforeThePositionalArguments) {
  const kelvador_fixture::Converted after =
      kelvador_fixture::convert(kelvador_fixture::Transfer{}, {"TEST", "out", "L0", "--record-end=none"});
  EXPECT_EQ(after.result.exit_code, 0);
  EXPECT_EQ(after.dem.size(), 4u * 1026u);
  const kelvador_fixture::Converted between =
      kelvador_fixture::convert(kelvador_fixture::Transfer{}, {"TEST", "--record-end=none", "L0"});
  EXPECT_EQ(between.result.exit_code, 0);
  EXPECT_EQ(between.files, (std::vector<std::string>{"--record-end=none.dem", "random.fil"}));
}

}  // namespace
