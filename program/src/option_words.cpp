/*
 * Decides whether a lone argument is answered here or left to the conversion. The words with a
 * fixed answer are compared first, then the file system is asked whether a word starting with a
 * dash could still be a transfer's name. An exit code tells the caller that the run is over, and
 * an empty optional that nothing was printed and the conversion goes on.
 */
#include "option_words.h"

#include <string_view>

#include "base/exit_codes.h"
#include "one_line_text.h"
#include "platform/transfer_location.h"
#include "program_identity.h"

namespace kelvador::program {

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be private to its source file. The text repeats facts kept elsewhere, such as
// the row limit in run_reading.cpp and the --record-end values in command_line.cpp, so they have
// to change together.
const char* const help_text =
    "Usage: kelvador [--record-end=crlf|lf|none] BASE OUTPUT CELL_ID\n"
    "       kelvador --batch [-j N] [--record-end=crlf|lf|none] OUTDIR SOURCE...\n"
    "Converts one SDTS raster elevation transfer into a USGS DEM file.\n"
    "\n"
    "  kelvador 1107.tar.gz alanson L0    writes alanson.dem\n"
    "\n"
    "  BASE     the transfer, in one of three forms:\n"
    "           - the path of its files up to IDEN.DDF, DDOM.DDF, ... (their\n"
    "             base name, with their folder), or of one of its files:\n"
    "             ../1107/1107, or ../1107/1107CATD.DDF\n"
    "           - its folder (the transfer in it, or one folder further down):\n"
    "             ../1107, or dems/1107 for the transfer 1107 of a folder of many\n"
    "           - a .tar.gz, .tgz, .tar or .zip archive holding it: 1107.tar.gz,\n"
    "             or two.tar.gz/1107 for the transfer 1107 of an archive of many\n"
    "           File names may be in upper or lower case.\n"
    "  OUTPUT   the DEM file's name without its extension: OUTPUT.dem is written\n"
    "  CELL_ID  the two characters after CE in the cell module's name, usually L0\n"
    "\n"
    "An argument that is missing is asked for on standard input.\n"
    "\n"
    "Many transfers: kelvador --batch dems archives/* writes dems/1107.dem, ...\n"
    "  Each SOURCE (any form of BASE) is converted as one run converts it, with\n"
    "  the cell module it holds, into OUTDIR/NAME.dem, NAME its file name without\n"
    "  archive, .SDTS and .DEM suffixes, and its console text into OUTDIR/NAME.log;\n"
    "  N at a time (-j N, --jobs=N; default: the processors). Standard error\n"
    "  shows the progress and at the end each source that failed, and why.\n"
    "  Exit code 0 when every source converted, 1 otherwise.\n"
    "\n"
    "  --record-end=END, --record-end END\n"
    "           what follows each 1024-character record of the DEM: crlf\n"
    "           (carriage return and line feed, the default), lf, or none.\n"
    "           GDAL before 3.12 misreads the profiles of crlf records: give it\n"
    "           lf or none.\n"
    "\n"
    "Writes OUTPUT.dem, and the cell store random.fil (one record per cell) in\n"
    "the current folder, where it stays. A second conversion in the same folder\n"
    "waits until the first is done. The summary, the progress and the report go\n"
    "to standard output; why a conversion failed goes to standard error.\n"
    "Cells are 16-bit integers or 32-bit reals (rounded to whole metres); a\n"
    "transfer may have up to 1700 rows.\n"
    "\n"
    "Exit codes: 0 a complete DEM was written; 1 the conversion failed. A failed\n"
    "conversion leaves an earlier OUTPUT.dem as it was, and no temporary file.\n"
    "\n"
    "  kelvador --help, -h   shows this text\n"
    "  kelvador --version    shows the version\n";

namespace {

// A word that looks like an option ("-v", "--helpp") and names no file,
// so that it cannot be a base name that converts.
bool is_unknown_option(const std::string& word) {
  // A lone "-" and "--" are not taken for options, and the length test also keeps front() from
  // being called on an empty word.
  if (word.size() < 2 || word.front() != '-' || word == "--") return false;
  // A base name may begin with a dash: "-x" is let through when a file "-x", "-xIDEN.DDF" or
  // "-xiden.ddf" exists.
  return !platform::name_exists(word) && !platform::name_exists(word + "IDEN.DDF") &&
         !platform::name_exists(word + "iden.ddf");
}

}  // namespace

std::optional<int> answer_option_word(const std::vector<std::string>& arguments, std::FILE* console,
                                      std::FILE* errors) {
  // With two or more words even "--help" is not answered here. The test also guarantees that
  // front() below has an element.
  if (arguments.size() != 1) return std::nullopt;
  const std::string& word = arguments.front();
  if (word == "--help" || word == "-h") {
    std::fputs(help_text, console);
    return base::exit_success;
  }
  if (word == "--version") {
    const std::string_view version = program_version();
    // Written by its length, since a string_view need not end in a byte 0; the version text has no
    // line end, so one follows.
    std::fwrite(version.data(), 1, version.size(), console);
    std::fputc('\n', console);
    return base::exit_success;
  }
  if (is_unknown_option(word)) {
    // Without an errors stream the word is still refused, only silently. It is escaped because an
    // argument can hold control characters that would break the line.
    if (errors != nullptr)
      std::fprintf(errors, "kelvador: unknown option %s (kelvador --help lists the options)\n",
                   escaped_controls(word).c_str());
    return base::exit_failure;
  }
  // A lone base name such as 1107 ends up here; take_inputs can then ask for the inputs that are
  // missing.
  return std::nullopt;
}

}  // namespace kelvador::program
