// The module readers: what each keeps, and what each says when its module
// is missing or breaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

using kelvador_fixture::dem_record;
using kelvador_fixture::ModuleField;
using kelvador_fixture::convert;
using kelvador_fixture::Converted;
using kelvador_fixture::Transfer;

// The base name TEST leads to files such as TESTIDEN.DDF, out becomes out.dem, and the cell id L0
// picks TESTCEL0.DDF. The tests that manage their own folder pass these to run_kelvador; the
// others go through convert.
const std::vector<std::string> arguments = {"TEST", "out", "L0"};

// Bytes that cannot start a data record (its leader identifier is not D or R).
const std::string broken_record(30, 'X');

// A module whose DDR cannot be parsed although the file opens: its leader
// identifier is not L.
std::string with_broken_ddr(const Transfer& transfer, const std::string& code) {
  std::string bytes = kelvador_fixture::module_bytes(transfer, code);
  // Offset 6 counts from 0: the five digits of the record length and the interchange level stand
  // before the leader identifier. One byte is overwritten in place, so the lengths in the leader
  // still fit the file and the identifier is the only thing wrong with it.
  ddf_writer::patch(bytes, 6, "X");
  return bytes;
}

// A module left out of the transfer, by its code, and the whole console text expected then. The
// quoted 'dem' and the leading line end are part of the output and are compared byte for byte.
struct MissingCase {
  std::string code;
  std::string text;
};

TEST(KelvadorModules, MissingModuleEndsTheRunWithItsText) {
  const MissingCase cases[] = {
      {"DDOM", "\nERROR OPENING FILE TESTDDOM.DDF"},    {"IREF", "\nERROR OPENING FILE TESTIREF.DDF"},
      {"XREF", "\nERROR OPENING FILE TESTXREF.DDF"},    {"RSDF", "\nERROR OPENING FILE TESTRSDF.DDF"},
      {"SPDM", "\nCAN'T OPEN 'dem' SPDM FILE TESTSPDM.DDF"}, {"LDEF", "\nCAN'T OPEN 'dem' LDEF FILE TESTLDEF.DDF"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.code);
    Transfer transfer;
    // Each case starts from a fresh Transfer, so exactly one module is missing and the text can
    // come from no other reader.
    transfer.dropped.insert(c.code);
    const Converted run = convert(transfer);
    EXPECT_EQ(run.result.exit_code, 1);
    // Equality, not a search: it also proves that the run stops in the reader, since a run that
    // went on would print the summary after this text.
    EXPECT_EQ(run.console, c.text);
    // The DEM was made before the readers ran; the failed run leaves none.
    EXPECT_EQ(run.files, std::vector<std::string>{});
  }
}

// Unlike the modules of the test above, IDEN is reported with 'DEM' in capitals, so the two texts
// cannot share one expected string.
TEST(KelvadorModules, MissingIdentificationModuleIsFoundBeforeTheDemFileIsMade) {
  test_support::TempDir dir;
  Transfer transfer;
  transfer.dropped.insert("IDEN");
  kelvador_fixture::write_transfer(transfer, dir.path());
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(kelvador_fixture::without_banner(result.out), "\nCAN'T OPEN 'DEM' IDEN FILE TESTIDEN.DDF");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.dem"));
}

// Without the cell module the store stays empty and the DEM writer stops at
// its first read: the southernmost cell of column 1.
TEST(KelvadorModules, MissingCellModuleReachesTheDemWriterWithAnEmptyStore) {
  test_support::TempDir dir;
  Transfer transfer;
  transfer.dropped.insert("CELL");
  kelvador_fixture::write_transfer(transfer, dir.path());
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 1);
  // The 18 is a byte offset into the store. A cell takes 9 bytes (seven characters, CR and LF),
  // and row 2, column 1 of a raster two columns wide has two cells before it: 2 * 9 = 18. The
  // missing-file text ends without a line end, so the next message follows it directly.
  EXPECT_EQ(kelvador_fixture::without_banner(result.out),
            kelvador_fixture::default_summary(2, 2) +
                "creating random access file \n"
                "\nCAN'T OPEN CELL VALUES FILE TESTCEL0.DDF."
                "writing output dem file \n"
                "total columns = 2, total rows =, 2\n"
                "it will take  0.0 rows of *'s to process this dem\n"
                "*icell, row, col = 18 2 1 \n"
                " *demout*  error from input read \n");
  // The header written before the first read goes with the failed run.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.dem"));
  EXPECT_EQ(test_support::read_file(dir.path() / "random.fil"), "");
}

// SPDM, LDEF and cells_out write their error texts into the DEM file too,
// ahead of the header; the run fails, so that DEM is thrown away.
TEST(KelvadorModules, ErrorTextsOfSpdmLdefAndCellsGoWithTheFailedDem) {
  // Two kinds of damage: SPDM and CELL fail at their DDR, while LDEF parses and breaks only at a
  // record appended after its good ones. None of them stops the run at once, so one run shows all
  // three texts in the order the modules are read.
  Transfer transfer;
  transfer.replaced["SPDM"] = with_broken_ddr(transfer, "SPDM");
  transfer.appended["LDEF"] = broken_record;
  transfer.replaced["CELL"] = with_broken_ddr(transfer, "CELL");
  const Converted run = convert(transfer);

  EXPECT_EQ(run.result.exit_code, 1);
  // The DDR text of SPDM ends in " 0" and that of the cell module does not, which tells them
  // apart. The LDEF text has no line end, so the summary begins right behind it. The run finally
  // stops at the store's first read, as with a missing cell module.
  EXPECT_EQ(run.console, "\n*** ERROR READING DDR *** 0"
                         "\nERROR READING DATA RECORD SUBFIELD" +
                             kelvador_fixture::default_summary(2, 2) +
                             "creating random access file \n"
                             "\n*** ERROR READING DDR ***"
                             "writing output dem file \n"
                             "total columns = 2, total rows =, 2\n"
                             "it will take  0.0 rows of *'s to process this dem\n"
                             "*icell, row, col = 18 2 1 \n"
                             " *demout*  error from input read \n");
  // The failed run removes out.dem but keeps the cell store, even when no cell was written to it.
  EXPECT_EQ(run.files, std::vector<std::string>{"random.fil"});
}

struct ReadFailureCase {
  std::string code;
  std::string text;
};

// The other readers print their read failure on the console only, keep what
// they had read, and the run goes on (but does not end in success).
TEST(KelvadorModules, ReadFailureOfOtherReadersIsPrintedOnlyAndTheRunGoesOn) {
  // The module named in the text is not always the one that failed: a broken DDOM reports AHDR,
  // and XREF and RSDF report IDEN. The code of the case, not the text, tells which reader is
  // meant, so keep the strings as they are.
  const ReadFailureCase cases[] = {
      {"IDEN", "\nERROR READING DATA RECORD SUBFIELD (IDEN MODULE)"},
      {"DDOM", "\nERROR READING DATA RECORD SUBFIELD (AHDR MODULE)"},
      {"XREF", "\nERROR READING DATA RECORD SUBFIELD (IDEN MODULE)"},
      {"RSDF", "\nERROR READING DATA RECORD SUBFIELD (IDEN MODULE)"},
  };
  for (const ReadFailureCase& c : cases) {
    SCOPED_TRACE(c.code);
    Transfer transfer;
    transfer.appended[c.code] = broken_record;
    const Converted run = convert(transfer);
    // The damage is remembered to the end: the console shows a complete conversion, yet the exit
    // code is 1.
    EXPECT_EQ(run.result.exit_code, 1);
    // 31 is the length of the summary's first line with its line end. The check shows that the
    // summary follows the error text with nothing between them.
    EXPECT_EQ(run.console.substr(0, c.text.size() + 31), c.text + "Summary of SDTS/DEM Data Files\n");
    // Values read ahead of the failure are kept: the rest equals a clean run.
    EXPECT_EQ(run.console.substr(c.text.size()), convert(Transfer{}).console);
    EXPECT_EQ(run.files, std::vector<std::string>{"random.fil"});
  }
}

// Cell sizes are taken only from an IREF module read to its end.
TEST(KelvadorModules, IrefReadFailureLeavesTheCellSizeAtZero) {
  // The broken record comes after the good ones, so the scale values had already been read when
  // the reader failed. The zeros expected below show that they are not taken over, in contrast to
  // the readers of the test above.
  Transfer transfer;
  transfer.appended["IREF"] = broken_record;
  const Converted run = convert(transfer);
  EXPECT_EQ(run.result.exit_code, 1);
  EXPECT_NE(run.console.find("\nERROR READING DATA RECORD SUBFIELD (IDEN MODULE)Summary"), std::string::npos);
  EXPECT_NE(run.console.find("cell width:              0.000000\ncell height:             0.000000\n"),
            std::string::npos)
      << run.console;
  // No cell size: every profile is still written (the report follows), but
  // the DEM is thrown away.
  EXPECT_NE(run.console.find("**\n    final output usgs dem:"), std::string::npos) << run.console;
  EXPECT_EQ(run.files, std::vector<std::string>{"random.fil"});
}

// One edit to a default Transfer and the line it must produce. The line is searched for in the
// console, so a case fixes this line alone and says nothing about the rest of the summary.
struct SummaryCase {
  std::string what;
  std::function<void(Transfer&)> change;
  std::string expected_line;
};

// The usual order is turned round: DVAL stands ahead of the RCID of its own record, so a value is
// read while the RCID of the record before is still in force.
ModuleField ddom_with_dval_first() { return {"DDOM", "Data Dictionary/Domain", "MODN!DVAL!RCID", "(3A)"}; }

TEST(KelvadorModules, SummaryShowsWhatTheReadersKept) {
  // Domain records 1 to 4 give void, fill, min and max. Values are kept in 16 signed bits, so a
  // max of 40000 wraps to 40000 - 65536 = -25536. The title case has 140 letters plus two blanks
  // and a T, 143 characters, followed by one blank.
  const SummaryCase cases[] = {
      {"DVAL with leading blanks, and beyond 16 bits",
       [](Transfer& t) { t.domain = {{"1", "  -32767"}, {"2", "-32766"}, {"3", "100"}, {"4", "40000"}}; },
       "Range:  max= -25536, min= 100, void= -32767, fill= -32766\n"},
      {"a domain record numbered 5 changes nothing",
       [](Transfer& t) { t.domain.push_back({"5", "77"}); },
       "Range:  max= 2000, min= 100, void= -32767, fill= -32766\n"},
      {"a DVAL before any RCID belongs to record 0; later ones to the RCID before them",
       [](Transfer& t) {
         // Trace: 5 is read before any RCID and goes to record 0, which shows nowhere. RCID 3 then
         // takes effect, so -7 lands in record 3, the min. RCID 9 comes last and has no value
         // after it. Void, fill and max stay 0.
         t.replaced["DDOM"] = kelvador_fixture::module_file(
             "TESTDDOM.DDF", {ddom_with_dval_first()},
             {{kelvador_fixture::text_field("DDOM", {"DDOM", "5", "3"})},
              {kelvador_fixture::text_field("DDOM", {"DDOM", "-7", "9"})}});
       },
       "Range:  max= 0, min= -7, void= 0, fill= 0\n"},
      {"no RSNM", [](Transfer& t) { t.rsnm = ""; }, "projection:              ??1\n"},
      {"a long RSNM is cut to 13 characters",
       [](Transfer& t) { t.rsnm = "Universal Transverse Mercator"; }, "projection:              Universal Tra\n"},
      {"negative zone", [](Transfer& t) { t.zone = "-5"; }, "zone:                    -5\n"},
      {"the title is cut at 143 characters",
       [](Transfer& t) { t.title = std::string(140, 'T'); }, "title = " + std::string(140, 'T') + "  T \n"},
      {"a long date is cut at 19 characters",
       [](Transfer& t) { t.date = "1998-04-01T12:00:00.000"; }, "date = 1998-04-01T12:00:00 \n"},
  };
  for (const SummaryCase& c : cases) {
    SCOPED_TRACE(c.what);
    Transfer transfer;
    c.change(transfer);
    const Converted run = convert(transfer);
    EXPECT_NE(run.console.find(c.expected_line), std::string::npos) << run.console;
  }
}

TEST(KelvadorModules, HeaderCarriesZoneAndCutTitleWithoutRoomForTheCredit) {
  Transfer transfer;
  transfer.zone = "-5";
  transfer.title = std::string(140, 'T');
  const Converted run = convert(transfer);
  EXPECT_EQ(run.result.exit_code, 0);
  // The title area is 144 characters: 140 letters and the four of "  T ". Four integers of six
  // characters follow, the last being the zone, which makes 144 + 4 * 6 = 168.
  EXPECT_EQ(run.dem.substr(0, 168), std::string(140, 'T') + "  T " + "     1     1     1    -5");
}

// The place is compared as text, two numbers of 24 characters each, so the three-digit exponent
// and the leading blanks count too.
struct OriginCase {
  std::string what;
  std::function<void(Transfer&)> change;
  std::string first_profile_place;  // easting and northing of profile 1
};

// The tag and name stay fixed while labels and formats vary, so a case can choose how X and Y are
// coded and in what order.
ModuleField sadr(const std::string& labels, const std::string& formats) {
  return {"SADR", "Spatial Address", labels, formats};
}

// Builds an RSDF module whose only field is SADR. The field terminator is added here; the caller
// must put a unit terminator after each character value that another value follows, while binary
// values have a fixed width and need none.
std::string rsdf_with(const ModuleField& field, const std::string& data) {
  return kelvador_fixture::module_file("TESTRSDF.DDF", {field}, {{{"SADR", data + ddf_writer::field_terminator}}});
}

// The raster corner reaches the profiles through the whole-cell rounding:
// profile 1 stands at the centre of the south-western cell.
TEST(KelvadorModules, SpatialAddressPlacesTheProfiles) {
  const std::string u(1, ddf_writer::unit_terminator);
  // The expected places are multiples of 30: 500010 = 16667 * 30 and 3999990 = 133333 * 30.
  // Because of this rounding, different addresses can give the same profile place, and a small
  // shift in an input need not show in the result.
  const OriginCase cases[] = {
      {"binary corner", [](Transfer&) {}, "  5.000100000000000e+005  3.999990000000000e+006"},
      {"binary with scale and origin: 500123.45",
       [](Transfer& t) {
         // 12345 * 0.01 + 500000 = 500123.45, which ends at 500130 = 16671 * 30. Y keeps its
         // defaults, so only the easting moves.
         t.binary_x = 12345;
         t.sfax = "0.01";
         t.xorg = "500000.0";
       },
       "  5.001300000000000e+005  3.999990000000000e+006"},
      {"IREF without scale and origin: 1 and 0",
       [](Transfer& t) {
         t.sfax.clear();
         t.sfay.clear();
         t.xorg.clear();
         t.yorg.clear();
       },
       "  5.000100000000000e+005  3.999990000000000e+006"},
      {"character address is the cell centre, moved half a cell to the corner",
       [](Transfer& t) {
         t.binary_address = false;
         t.character_address = {"500030.0", "4000030.0"};
       },
       "  5.000100000000000e+005  3.999990000000000e+006"},
      {"the same under labels !X and !Y",
       [](Transfer& t) {
         t.binary_address = false;
         t.character_address = {"500030.0", "4000030.0"};
         t.sadr_labels = "*X!Y";
       },
       "  5.000100000000000e+005  3.999990000000000e+006"},
      {"no address: X and Y are 0", [](Transfer& t) { t.has_sadr = false; },
       "  0.000000000000000e+000 -3.000000000000000e+001"},
      {"a binary value of 16 bits is passed over",
       [](Transfer& t) {
         // Both values are 9000, so a reader that took them would move the profile. The expected
         // place is that of a transfer with no address at all.
         t.replaced["RSDF"] = rsdf_with(sadr("X!Y", "(2B(16))"), ddf_writer::int16_be(9000) + ddf_writer::int16_be(9000));
       },
       "  0.000000000000000e+000 -3.000000000000000e+001"},
      {"binary wins over character in either order",
       [u](Transfer& t) {
         // X has its character value ahead of the binary one and Y behind it, so both orders are
         // tried in one record. The 9.0 needs no unit terminator, since the field terminator
         // closes it.
         t.replaced["RSDF"] = rsdf_with(sadr("X!X!Y!Y", "(R,B(32),B(32),R)"),
                                        "1.0" + u + ddf_writer::int32_be(500000) + ddf_writer::int32_be(4000060) + "9.0");
       },
       "  5.000100000000000e+005  3.999990000000000e+006"},
      {"the last character value counts",
       [u](Transfer& t) {
         // Two labels serve four values, so they are used twice: first X = 1.0 and Y = 2.0, then X
         // = 500030.0 and Y = 4000030.0, which replace them.
         t.replaced["RSDF"] =
             rsdf_with(sadr("X!Y", "(4R)"), "1.0" + u + "2.0" + u + "500030.0" + u + "4000030.0");
       },
       "  5.000100000000000e+005  3.999990000000000e+006"},
  };
  for (const OriginCase& c : cases) {
    SCOPED_TRACE(c.what);
    Transfer transfer;
    c.change(transfer);
    const Converted run = convert(transfer);
    const auto records = kelvador_fixture::dem_records(run.dem);
    // Record 0 is the header and record 1 the first profile. The assertion guards the index below;
    // when it fails it ends the whole test, and the remaining cases do not run.
    ASSERT_GE(records.size(), 2u) << run.console;
    // Four integers of six characters open a profile record, so the easting starts at 24 and the
    // northing at 48.
    EXPECT_EQ(records[1].substr(24, 48), c.first_profile_place);
  }
}

struct CornerCase {
  std::string what;
  std::function<void(Transfer&)> change;
  std::string boundary;
};

// Corners fill in the order SW, NW, NE, SE, and how many have been passed is remembered from one
// record to the next. A corner that no pair reaches prints as 0.00.
TEST(KelvadorModules, DomainPointsBecomeTheCornersOnce) {
  const CornerCase cases[] = {
      {"one record of four pairs", [](Transfer&) {},
       "SW         1.00         2.00\nNW         3.00         4.00\nNE         5.00         6.00\n"
       "SE         7.00         8.00\n"},
      {"labels !X and !Y", [](Transfer& t) { t.dmsa_labels = "*X!Y"; },
       "SW         1.00         2.00\nNW         3.00         4.00\nNE         5.00         6.00\n"
       "SE         7.00         8.00\n"},
      {"two pairs set SW and NW only", [](Transfer& t) { t.domain_records = {{{"1", "2"}, {"3", "4"}}}; },
       "SW         1.00         2.00\nNW         3.00         4.00\nNE         0.00         0.00\n"
       "SE         0.00         0.00\n"},
      {"a fifth pair is dropped",
       [](Transfer& t) {
         t.domain_records = {{{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}, {"11", "12"}}};
       },
       "SW         1.00         2.00\nNW         3.00         4.00\nNE         5.00         6.00\n"
       "SE         7.00         8.00\n"},
      {"a later record changes no corner already passed",
       [](Transfer& t) { t.domain_records.push_back({{"91", "92"}, {"93", "94"}, {"95", "96"}, {"97", "98"}}); },
       "SW         1.00         2.00\nNW         3.00         4.00\nNE         5.00         6.00\n"
       "SE         7.00         8.00\n"},
      {"a later record fills corners not yet passed, from slot 0 on",
       [](Transfer& t) {
         // The first record sets SW and NW, and the second leaves both alone. NE ends with the
         // second record's last pair, 17 and 18, rather than its first, and SE remains zero.
         t.domain_records = {{{"1", "2"}, {"3", "4"}}, {{"11", "12"}, {"13", "14"}, {"15", "16"}, {"17", "18"}}};
       },
       "SW         1.00         2.00\nNW         3.00         4.00\nNE        17.00        18.00\n"
       "SE         0.00         0.00\n"},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.what);
    Transfer transfer;
    c.change(transfer);
    const Converted run = convert(transfer);
    // Missing or surplus corners are no error: the run succeeds even where two corners stay zero.
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_NE(run.console.find("   Quad Boundary \n" + c.boundary), std::string::npos) << run.console;
  }
}

// Cells are every two-byte (and four-byte) binary value of the module, in
// file order; other values add nothing to the store.
TEST(KelvadorModules, CellStoreTakesOnlyBinaryValues) {
  test_support::TempDir dir;
  Transfer transfer;
  // 258 is 0x0102 and would read as 513 with its bytes swapped; -2 checks the sign, and the last
  // two are the limits of 16 signed bits.
  transfer.cells = {{258, -2, -32768, 32767}, {1, 2, 3, 4}, {5, 6, 7, 8}};
  transfer.reuse_leader = false;
  kelvador_fixture::write_transfer(transfer, dir.path());
  const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(result.exit_code, 0);
  const std::string store = test_support::read_file(dir.path() / "random.fil");
  // Three rows of four cells at 9 bytes each: 12 * 9 = 108. The assertion comes first because
  // substr throws when its start lies beyond the end.
  ASSERT_EQ(store.size(), 108u);
  EXPECT_EQ(store.substr(0, 36), "    258\r\n     -2\r\n -32768\r\n  32767\r\n");
  // Six cells come before it, four of row 1 and two of row 2: 6 * 9 = 54.
  EXPECT_EQ(store.substr(54, 9), "      3\r\n");  // row 2, column 3

  // A 32-bit binary value is a real cell; character values are not cells.
  const std::vector<ModuleField> fields = {{"CVLS", "Cell Values", "A!B!C", "(B(32),I(6),B(16))"}};
  // The 32 bits are read as a floating-point number, and 4.5 is stored as 5, so a half is not
  // rounded to the even 4. The six characters 000006 are skipped, and 7 follows as the second
  // cell.
  transfer.replaced["CELL"] = kelvador_fixture::module_file(
      "TESTCEL0.DDF", fields,
      {{{"CVLS", ddf_writer::float32_be(4.5f) + "000006" + ddf_writer::int16_be(7) + ddf_writer::field_terminator}}});
  kelvador_fixture::write_transfer(transfer, dir.path());
  // The second run uses the same folder. Finding just two cells afterwards shows that the store is
  // made anew and not added to. Its exit code is not checked, as only the store matters here.
  kelvador_fixture::run_kelvador(dir.path(), arguments);
  EXPECT_EQ(test_support::read_file(dir.path() / "random.fil"), "      5\r\n      7\r\n");
}

}  // namespace
