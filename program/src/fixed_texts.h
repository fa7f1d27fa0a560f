// fixed_texts.h: every text the run sequence prints on the console: the
// usage, the three prompts, and what it says when a file cannot be opened
// or made or the grid is too large; and the credit it puts into the DEM.
// They are kept byte for byte on purpose, the spelling errors
// ("charcters", "execeed"), the stray "m" after the DEM's name and the
// blanks before line ends included: every run has printed them so, and the
// scripts of users and the tests read them.
#ifndef KELVADOR_PROGRAM_FIXED_TEXTS_H
#define KELVADOR_PROGRAM_FIXED_TEXTS_H

#include <string_view>

namespace kelvador::program::texts {

// Printed when fewer than three arguments are given.
inline constexpr std::string_view usage =
    "\nUsage: kelvador (base_input_name) (base_output_file) (cell id)\n "
    "    input file:  first 4 character base file name\n"
    "   output file:  output file without .DEM extension\n"
    "       cell id:  characters in position 7 and 8 of filename usually L0\n\n";

// The prompts for the three arguments.
inline constexpr std::string_view base_name_prompt = "\n\nEnter first 4 charcters of the base SDTS file name:\n ";
inline constexpr std::string_view output_name_prompt = "\nEnter base output file name (exclude any extension):\n ";
inline constexpr std::string_view cell_id_prompt =
    "\nEnter the 2 character in position 7 and 8 of the CELL file name, usually L0 :\n ";

// The identification module cannot be opened (printf format: its name).
inline constexpr char iden_open_failure[] = "\nCAN'T OPEN 'DEM' IDEN FILE %s";
// The DEM file cannot be made (printf format: its name).
inline constexpr char dem_open_failure[] = "\nERROR OPENING .DEM FILE %sm";
// The cell store cannot be made or read back.
inline constexpr std::string_view store_open_failure = "\nERROR OPENING Random access FILE 'random.fil'\n";

// Appended to the DEM's title: a constant without a version, so that the
// same transfer gives the same DEM with every release.
inline constexpr std::string_view credit = "  kelvador";

// Before the cells are read, and before the DEM is written.
inline constexpr std::string_view creating_store = "creating random access file \n";
inline constexpr std::string_view writing_dem = "writing output dem file \n";

// More rows than the converter takes (printf format: the rows).
inline constexpr char row_limit_exceeded[] = "%d rows execeed the 1700 limit of the program\n";
inline constexpr std::string_view row_limit_notice = "notify me and i'll try to increase the limits.\n";

}  // namespace kelvador::program::texts

#endif
