// The option words: --help, -h and --version as the one and only argument.
// With anything beside them they are base names, as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kelvador_fixture.h"
#include "option_words.h"
#include "test_support.h"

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
                           "CATD.DDF", ".tar.gz", ".zip"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}

// Beside other arguments an option word is a base name as it always was.
TEST(KelvadorOptions, WithOtherArgumentsTheWordIsABaseName) {
  test_support::TempDir dir;
  const auto result = kelvador_fixture::run_kelvador(dir.path(), {"--help", "out", "L0"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(kelvador_fixture::without_banner(result.out), "\nCAN'T OPEN 'DEM' IDEN FILE --helpIDEN.DDF");
}

}  // namespace
