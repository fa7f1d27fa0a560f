/*
 * Fills the two sets of error texts that the readers hand to the reading loop. The plain set
 * leaves the DEM and status flags at their defaults.
 */
#include "reader_texts.h"

#include "fixed_texts.h"

namespace kelvador::sdts::detail {

ReaderTexts plain_reader_texts(std::string_view read_failure) {
  ReaderTexts result;
  result.open_failure = texts::open_failure;
  result.ddr_failure = texts::ddr_failure;
  result.read_failure = read_failure;
  result.check_failure = texts::check_failure;
  return result;
}

ReaderTexts dem_reporting_reader_texts(std::string_view open_failure) {
  ReaderTexts result;
  result.open_failure = open_failure;
  result.ddr_failure = texts::ddr_failure;
  // Makes read_ddr append the status: with status 3 the text ends in "DDR *** 3".
  result.ddr_failure_shows_status = true;
  result.read_failure = texts::read_failure;
  result.check_failure = texts::check_failure;
  result.ddr_into_dem = true;
  result.read_into_dem = true;
  result.check_into_dem = true;
  return result;
}

}  // namespace kelvador::sdts::detail
