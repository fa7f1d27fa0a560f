// The command line, the prompts and the row limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

using kelvador_fixture::Transfer;

// Runs kelvador with some or all of its three arguments left out, or with too many rows, and
// compares the console text, the exit code and the files left behind. Each case writes a small
// transfer into a temporary folder of its own, runs the program there and feeds the missing
// answers through standard input. The expected console text is put together from the constants
// here, usage first and then one prompt for each argument not given, in the order base name,
// output name, cell id. They are compared character by character, so spelling and spaces must stay
// as the program prints them.
const std::string usage =
    "\nUsage: kelvador (base_input_name) (base_output_file) (cell id)\n "
    "    input file:  first 4 character base file name\n"
    "   output file:  output file without .DEM extension\n"
    "       cell id:  characters in position 7 and 8 of filename usually L0\n\n";
const std::string base_prompt = "\n\nEnter first 4 charcters of the base SDTS file name:\n ";
const std::string output_prompt = "\nEnter base output file name (exclude any extension):\n ";
const std::string cell_prompt = "\nEnter the 2 character in position 7 and 8 of the CELL file name, usually L0 :\n ";

// A case's console_before_summary is empty only when all three arguments are given, because the
// usage is printed as soon as one is missing.
struct PromptCase {
  std::vector<std::string> arguments;
  std::string input;
  std::string console_before_summary;
  std::string dem_name;
};

TEST(KelvadorCommandLine, MissingArgumentsAreAskedForInOrder) {
  // Answers are words parted by any white space and not lines: in the second case TEST and out
  // share a line, an empty line is skipped, and L0 ends with the input.
  const PromptCase cases[] = {
      {{}, "TEST\nout\nL0\n", usage + base_prompt + output_prompt + cell_prompt, "out.dem"},
      {{}, "  TEST out\n\n  L0", usage + base_prompt + output_prompt + cell_prompt, "out.dem"},
      {{"TEST"}, "out L0\n", usage + output_prompt + cell_prompt, "out.dem"},
      {{"TEST", "out"}, "L0\n", usage + cell_prompt, "out.dem"},
      // Option words are no positional arguments: the prompts stay as they were.
      {{"--record-end=crlf"}, "TEST out L0\n", usage + base_prompt + output_prompt + cell_prompt, "out.dem"},
      {{"--record-end", "crlf", "TEST", "out"}, "L0\n", usage + cell_prompt, "out.dem"},
      // Arguments after the third are ignored; a name ending in .dem gets another.
      {{"TEST", "out.dem", "L0", "extra"}, "", "", "out.dem.dem"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.input + " / " + std::to_string(c.arguments.size()) + " arguments");
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(Transfer{}, dir.path());
    const auto result = kelvador_fixture::run_kelvador(dir.path(), c.arguments, c.input);
    EXPECT_EQ(result.exit_code, 0);
    const std::string expected_start = c.console_before_summary + kelvador_fixture::default_summary(2, 2);
    // Only the start is compared, as more text follows the summary. Output shorter than expected
    // fails as well, since substr then returns less.
    EXPECT_EQ(kelvador_fixture::without_banner(result.out).substr(0, expected_start.size()), expected_start);
    // The default grid is 2 by 2: a header, two profiles of one record each and the accuracy
    // record make 4 records, each of 1024 bytes and a two-byte line end.
    EXPECT_EQ(test_support::read_file(dir.path() / c.dem_name).size(), 4u * 1026u);
  }
}

TEST(KelvadorCommandLine, WrongBaseNameEndsTheRunBeforeTheOtherPrompts) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(Transfer{}, dir.path());
  const auto result = kelvador_fixture::run_kelvador(dir.path(), {}, "NOPE\nout\nL0\n");
  EXPECT_EQ(result.exit_code, 1);
  // Equality of the whole text shows that the IDEN file is opened straight after the first answer:
  // the other prompts are absent, though their answers wait in the input.
  EXPECT_EQ(kelvador_fixture::without_banner(result.out),
            usage + base_prompt + "\nCAN'T OPEN 'DEM' IDEN FILE NOPEIDEN.DDF");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.dem"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "random.fil"));
}

// Here console is the whole output, ending with the prompt that got no answer, and missing_answer
// is the end of the message on standard error.
struct EndOfInputCase {
  std::vector<std::string> arguments;
  std::string input;
  std::string console;
  std::string missing_answer;
};

// The input ends before an answer: the run ends there, writing nothing. (A
// transfer named with an empty base name and cell id lies there too, which
// empty answers would convert.) An answer cut by the end of the input
// without a line end is still an answer.
TEST(KelvadorCommandLine, EndOfInputBeforeAnAnswerEndsTheRun) {
  // White space alone is no answer. In the fourth case out is cut by the end of the input but
  // accepted, so the run goes on to ask for the cell id. Once the transfer is known, the message
  // for a missing cell id also names the cell module found.
  const EndOfInputCase cases[] = {
      {{}, "", usage + base_prompt, "the base input name (the first prompt)"},
      {{}, " \n\t\n", usage + base_prompt, "the base input name (the first prompt)"},
      {{}, "TEST\n", usage + base_prompt + output_prompt, "the base output file name (the second prompt)"},
      {{"TEST"}, "out", usage + output_prompt + cell_prompt,
       "the cell id (the third prompt); the transfer TEST has the cell module TESTCEL0.DDF: give the cell id L0"},
      {{"--record-end=lf", "TEST", "out"}, "\n", usage + cell_prompt,
       "the cell id (the third prompt); the transfer TEST has the cell module TESTCEL0.DDF: give the cell id L0"},
  };
  for (const EndOfInputCase& c : cases) {
    SCOPED_TRACE(c.missing_answer + " / " + std::to_string(c.arguments.size()) + " arguments");
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(Transfer{}, dir.path());
    Transfer unnamed;
    unnamed.base = "";
    unnamed.cell_id = "";
    kelvador_fixture::write_transfer(unnamed, dir.path());
    // Listed after both transfers are written and before the run, so that any file the run leaves
    // shows up as a difference.
    const std::vector<std::string> transfer_files = test_support::file_names(dir.path());
    const auto result = kelvador_fixture::run_kelvador(dir.path(), c.arguments, c.input);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(kelvador_fixture::without_banner(result.out), c.console);
    EXPECT_EQ(result.err, "kelvador: standard input ended with no answer for " + c.missing_answer + "\n");
    EXPECT_EQ(test_support::file_names(dir.path()), transfer_files);
  }
}

// A single column of rows cells.
Transfer column_of(int rows) {
  // The grid is as tall as asked and one cell wide, so a test at the row limit needs few cells and
  // gives a single profile.
  Transfer transfer;
  transfer.cells.assign(static_cast<std::size_t>(rows), std::vector<int>{100});
  return transfer;
}

TEST(KelvadorCommandLine, SeventeenHundredRowsAreConvertedButNotOneMore) {
  {
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(column_of(1700), dir.path());
    const auto result = kelvador_fixture::run_kelvador(dir.path(), {"TEST", "out", "L0"});
    EXPECT_EQ(result.exit_code, 0);
    // Header, a profile of 1700 elevations (146 + 9 x 170 + 24: 11 records), accuracy record.
    EXPECT_EQ(test_support::read_file(dir.path() / "out.dem").size(), 13u * 1026u);
  }
  {
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(column_of(1701), dir.path());
    const std::vector<std::string> transfer_files = test_support::file_names(dir.path());
    const auto result = kelvador_fixture::run_kelvador(dir.path(), {"TEST", "out", "L0"});
    EXPECT_EQ(result.exit_code, 1);
    // The summary with 1701 rows and 1 column comes first, so the limit is checked only after the
    // transfer has been described.
    EXPECT_EQ(kelvador_fixture::without_banner(result.out),
              kelvador_fixture::default_summary(1701, 1) +
                  "1701 rows execeed the 1700 limit of the program\n"
                  "notify me and i'll try to increase the limits.\n");
    // Neither the DEM, made before the readers ran, nor the cell store stays.
    EXPECT_EQ(test_support::file_names(dir.path()), transfer_files);
  }
}

TEST(KelvadorCommandLine, RowCountIsPrintedInFullAtTheLimit) {
  test_support::TempDir dir;
  Transfer transfer;
  // Only the declared number of rows changes; the cells stay those of the default transfer, so the
  // limit must go by the declared number. 40000 is above 32767, the most a signed 16-bit number
  // holds, where it would show as 40000 - 65536 = -25536.
  transfer.nrow = "40000";
  kelvador_fixture::write_transfer(transfer, dir.path());
  const auto result = kelvador_fixture::run_kelvador(dir.path(), {"TEST", "out", "L0"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.out.find("Total rows = 40000, total columns= 2 \n"
                            "40000 rows execeed the 1700 limit of the program\n"),
            std::string::npos)
      << result.out;
}

}  // namespace
