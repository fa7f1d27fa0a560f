/*
 * Builds the two sets of error texts and flags the reading loop reports with. The plain set leaves
 * the DEM flags at their defaults; the other also sends its texts, except the open failure, into
 * the DEM.
 */
#include "reader_texts.h"

ReaderTexts plain_reader_texts(std::string_view read_failure) {
  ReaderTexts texts;
  texts.open_failure = "\nERROR OPENING FILE ";
  texts.ddr_failure = "\n*** ERROR READING DDR ***";
  texts.read_failure = read_failure;
  texts.check_failure = "\nERROR CHECKING DATA RECORD SUBFIELD";
  return texts;
}

ReaderTexts dem_reporting_reader_texts(std::string_view open_failure) {
  ReaderTexts texts;
  texts.open_failure = open_failure;
  texts.ddr_failure = "\n*** ERROR READING DDR ***";
  // The loop appends the read status: 3 gives "DDR *** 3".
  texts.ddr_failure_shows_status = true;
  texts.read_failure = "\nERROR READING DATA RECORD SUBFIELD";
  texts.check_failure = "\nERROR CHECKING DATA RECORD SUBFIELD";
  texts.ddr_into_dem = true;
  texts.read_into_dem = true;
  texts.check_into_dem = true;
  return texts;
}
