// fixed_texts.h: every text the module readers, cells_out and the summary
// print on the console, and those of them that go into the DEM file too.
// They are kept byte for byte on purpose, the spelling, the case and the
// module names included ("AHDR" for DDOM, "IDEN" for IREF, XREF and
// RSDF): every run has printed them so, and the scripts of users and the
// tests read them.
#ifndef KELVADOR_SDTS_FIXED_TEXTS_H
#define KELVADOR_SDTS_FIXED_TEXTS_H

#include <string_view>

namespace kelvador::sdts::detail::texts {

// What a reader prints when its module cannot be opened (the module's
// name follows) or read.
inline constexpr std::string_view open_failure = "\nERROR OPENING FILE ";
inline constexpr std::string_view ddr_failure = "\n*** ERROR READING DDR ***";
inline constexpr std::string_view read_failure = "\nERROR READING DATA RECORD SUBFIELD";
inline constexpr std::string_view check_failure = "\nERROR CHECKING DATA RECORD SUBFIELD";

// The subfield read failures of the readers of IDEN, DDOM, IREF, XREF and
// RSDF.
inline constexpr std::string_view iden_read_failure = "\nERROR READING DATA RECORD SUBFIELD (IDEN MODULE)";
inline constexpr std::string_view ddom_read_failure = "\nERROR READING DATA RECORD SUBFIELD (AHDR MODULE)";
inline constexpr std::string_view iref_read_failure = iden_read_failure;
inline constexpr std::string_view xref_read_failure = iden_read_failure;
inline constexpr std::string_view rsdf_read_failure = iden_read_failure;

// The open failures of the readers of SPDM and LDEF.
inline constexpr std::string_view spdm_open_failure = "\nCAN'T OPEN 'dem' SPDM FILE ";
inline constexpr std::string_view ldef_open_failure = "\nCAN'T OPEN 'dem' LDEF FILE ";

// cells_out's open failure (the module's name, then "."), and its check
// failure.
inline constexpr std::string_view cells_open_failure = "\nCAN'T OPEN CELL VALUES FILE ";
inline constexpr std::string_view cells_open_failure_end = ".";
inline constexpr std::string_view cells_check_failure = "\nERROR CHECKING DATA RECORD SUBFIELD, cells_out";

// The projection the summary shows when XREF names no reference system.
inline constexpr std::string_view no_projection = "??1";

// The summary, as printf formats.
inline constexpr char summary_heading[] = "Summary of SDTS/DEM Data Files\n";
inline constexpr char summary_title_and_date[] = "title = %s \ndate = %s \n";
inline constexpr char summary_range[] = "Range:  max= %ld, min= %ld, void= %ld, fill= %ld\n";
inline constexpr char summary_cell_width[] = "cell width:              %f\n";
inline constexpr char summary_cell_height[] = "cell height:             %f\n";
inline constexpr char summary_projection[] = "projection:              %s\n";
inline constexpr char summary_zone[] = "zone:                    %d\n";
inline constexpr char summary_size[] = "Total rows = %ld, total columns= %ld \n";

}  // namespace kelvador::sdts::detail::texts

#endif
