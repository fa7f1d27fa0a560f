/*
 * Checks a transfer's zone, scale factors and reference system before they are relied on. Each
 * check returns an empty string when it has no objection, otherwise a sentence for the user that
 * quotes the offending text through shown_text.
 */
#include "sdts/transfer_checks.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "reference_codes.h"
#include "text_values.h"

namespace kelvador::sdts {

namespace {

using detail::real_number;
using detail::shown_text;
using detail::whole_number;
using detail::without_blanks;

constexpr std::int64_t highest_zone = 60;

bool is_zone(std::int64_t zone) { return zone != 0 && zone >= -highest_zone && zone <= highest_zone; }

// What is wrong with the scale factor that places one axis of a binary
// address: a text that is no number, or a value that is not positive.
std::string axis_scale_problem(double scale, const std::string& text, const char* subfield, char axis) {
  // With no text the decision rests on scale alone; a text such as "1.0abc" is refused even when
  // scale is 1.0.
  const bool given_as_number = text.empty() || real_number(text).has_value();
  // real_number accepts "inf", which would pass the test above zero without isfinite.
  if (given_as_number && std::isfinite(scale) && scale > 0.0) return {};
  return std::string("the scale factor of the binary spatial address (IREF ") + subfield + ", for RSDF SADR " + axis +
         ") is \"" + shown_text(text) + "\"; a scale factor must be a positive number";
}

}  // namespace

std::string zone_problem(const TransferInfo& info) {
  const std::string_view text = without_blanks(info.zone_text);
  if (text.empty()) return {};
  const std::optional<std::int64_t> zone = whole_number(text);
  // "0" and "61" are whole numbers but fail is_zone; "16.0" already fails whole_number because of
  // its point.
  if (zone && is_zone(*zone)) return {};
  return "the transfer's UTM zone (XREF ZONE) is \"" + shown_text(text) +
         "\"; a UTM zone is a whole number from 1 to 60 or from -60 to -1";
}

std::string scale_problem(const TransferInfo& info) {
  if (info.binary_address_x) {
    // X is reported first, so Y's problem shows only once X has none. An axis without a binary
    // address is not checked.
    std::string problem = axis_scale_problem(info.scale_x, info.scale_x_text, "SFAX", 'X');
    if (!problem.empty()) return problem;
  }
  if (info.binary_address_y) return axis_scale_problem(info.scale_y, info.scale_y_text, "SFAY", 'Y');
  return {};
}

std::string reference_system_problem(const TransferInfo& info) {
  const std::string other = detail::other_reference_system(info.reference_system);
  if (other.empty()) return {};
  return "the transfer's reference system (XREF RSNM) is " + other + "; only UTM grids are converted";
}

}  // namespace kelvador::sdts
