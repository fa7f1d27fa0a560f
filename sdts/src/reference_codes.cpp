/*
 * Looks up datum texts in small fixed tables to get the DEM's integer codes, and picks out the
 * name of a reference system other than UTM, trimming blanks and ignoring case before each
 * comparison, so that "nas " gives 1.
 */
#include "reference_codes.h"

#include <array>
#include <span>
#include <utility>

#include "text_values.h"

namespace kelvador::sdts::detail {

namespace {

using CodeEntry = std::pair<std::string_view, std::int32_t>;

constexpr std::array<CodeEntry, 4> horizontal_datums = {{{"NAS", 1}, {"WGC", 2}, {"WGE", 3}, {"NAX", 4}}};
constexpr std::array<CodeEntry, 3> vertical_datums = {{{"LMSL", 1}, {"NGVD", 2}, {"NAVD", 3}}};

std::int32_t code_of(std::string_view text, std::span<const CodeEntry> table) {
  const std::string_view code = without_blanks(text);
  for (const auto& [name, value] : table)
    if (same_letters(code, name)) return value;
  // No table holds 0, so it can only mean that no entry matched, as for a blank text.
  return 0;
}

}  // namespace

std::int32_t horizontal_datum_code(std::string_view hdat) { return code_of(hdat, horizontal_datums); }

std::int32_t vertical_datum_code(std::string_view vdat) { return code_of(vdat, vertical_datums); }

std::string other_reference_system(std::string_view rsnm) {
  const std::string_view name = without_blanks(rsnm);
  if (name.empty() || same_letters(name, "UTM")) return {};
  return shown_text(name);
}

}  // namespace kelvador::sdts::detail
