#include "option_words.h"

#include <string_view>

#include "base/exit_codes.h"
#include "program_identity.h"

namespace kelvador::program {

const char* const help_text =
    "Usage: kelvador [--record-end=crlf|lf|none] BASE OUTPUT CELL_ID\n"
    "Converts one SDTS raster elevation transfer into a USGS DEM file.\n"
    "\n"
    "  BASE     the transfer: its base name, the part of its file names before\n"
    "           IDEN.DDF, DDOM.DDF, ... (with the folder it lies in; names in\n"
    "           upper or lower case); or the path of its catalog BASECATD.DDF;\n"
    "           or its folder; or a .tar.gz, .tgz, .tar or .zip archive holding it\n"
    "  OUTPUT   the DEM file's name without its extension: OUTPUT.dem is written\n"
    "  CELL_ID  the two characters after CE in the cell module's name, usually L0\n"
    "\n"
    "An argument that is missing is asked for on standard input.\n"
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
    "Exit codes: 0 a complete DEM was written; 1 the conversion failed.\n"
    "\n"
    "  kelvador --help, -h   shows this text\n"
    "  kelvador --version    shows the version\n";

std::optional<int> answer_option_word(const std::vector<std::string>& arguments, std::FILE* console) {
  if (arguments.size() != 1) return std::nullopt;
  const std::string& word = arguments.front();
  if (word == "--help" || word == "-h") {
    std::fputs(help_text, console);
    return base::exit_success;
  }
  if (word == "--version") {
    const std::string_view version = program_version();
    std::fwrite(version.data(), 1, version.size(), console);
    std::fputc('\n', console);
    return base::exit_success;
  }
  return std::nullopt;
}

}  // namespace kelvador::program
