/*
 * Joins the parts of a field description into the text stored in the DDR and takes such text apart
 * again. Both directions ask units_of which of labels and formats comes first, and that depends on
 * the first control character, so the controls must be in place before it is called.
 * split_description accepts only well-formed text, while understood_description rebuilds the parts
 * by the same token steps as parse_data_description.
 */
#include "description_text.h"

#include "characters.h"
#include "field_description.h"
#include "stream_read.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// An elementary field's formats are the unit right after its name.
bool is_elementary(std::string_view controls) { return !controls.empty() && controls[0] == '0'; }

// A part of the text; only the last may hold unit terminators.
bool plain_part(std::string_view text, bool last) { return last ? is_whole_text(text) : is_whole_unit(text); }

// The units after the name, in the order the text holds them: first and
// second point into description (to const for a const one).
template <typename Description>
auto units_of(Description& description) {
  struct Units {
    decltype(&description.labels) first;
    decltype(&description.labels) second;
  };
  // With controls starting with 0 the text runs name, formats, labels; with any other start, or
  // none, it runs name, labels, formats.
  if (is_elementary(description.controls)) return Units{&description.formats, &description.labels};
  return Units{&description.labels, &description.formats};
}

bool is_empty_mark(std::string_view token) { return token.size() == 1 && token[0] == empty_mark; }

std::string token_text(std::string_view token) { return is_empty_mark(token) ? std::string() : std::string(token); }

}  // namespace

bool join_description(const DdfFieldDescription& description, std::string& text) {
  const auto units = units_of(description);
  const bool has_second = units.second->has_value();
  // A second unit forces a first one, written empty if unset, or the second would be read in its
  // place. With labels unset and formats (A) in a field that is not elementary, the name is
  // followed by two unit terminators and then (A).
  const bool has_first = has_second || units.first->has_value();
  if (!is_whole_unit(description.controls)) return false;
  if (!plain_part(description.name, !has_first)) return false;
  const std::string first = units.first->value_or("");
  if (has_first && !plain_part(first, !has_second)) return false;
  if (has_second && !plain_part(**units.second, true)) return false;
  text = description.controls + description.name;
  if (has_first) text += unit_terminator + first;
  if (has_second) text += unit_terminator + **units.second;
  text += field_terminator;
  return true;
}

bool split_description(std::string_view text, std::size_t control_length, DdfFieldDescription& description) {
  // At least the field terminator must follow the controls: with a control length of 6 the
  // shortest text has 7 bytes and gives an empty name.
  if (text.size() <= control_length || text.back() != field_terminator) return false;
  const std::string_view controls = text.substr(0, control_length);
  std::string_view rest = text.substr(control_length, text.size() - control_length - 1);
  if (!is_whole_unit(controls) || !is_whole_text(rest)) return false;
  description.controls = controls;
  // Both units are cleared first because they are assigned below only when the text has them. An
  // unset unit means its terminator is absent, whereas an empty one is set to an empty string.
  description.labels.reset();
  description.formats.reset();
  const auto units = units_of(description);
  const std::size_t first = rest.find(unit_terminator);
  description.name = rest.substr(0, first);
  if (first == std::string_view::npos) return true;
  rest.remove_prefix(first + 1);
  const std::size_t second = rest.find(unit_terminator);
  *units.first = std::string(rest.substr(0, second));
  // Whatever follows the second unit terminator belongs to this unit, further unit terminators
  // included, just as join_description allows in the last part.
  if (second != std::string_view::npos) *units.second = std::string(rest.substr(second + 1));
  return true;
}

bool understood_description(const FieldDescription& read, std::size_t control_length, bool whole_text,
                            DdfFieldDescription& description) {
  const std::string_view spelled = read.spelled;
  if (whole_text) {
    std::string text(text_of(spelled));
    // split_description insists on a field terminator at the end, so the text is given one.
    text += field_terminator;
    return split_description(text, control_length, description);
  }
  if (spelled.size() < control_length) return false;
  // Controls the reading cut short at a byte 0 count only by their first
  // character, the structure code; blanks fill their places.
  description.controls = read.field_controls;
  if (description.controls.empty() != (control_length == 0)) return false;
  // With a control length of 6, controls cut down to a lone 1 become 1 and five blanks.
  description.controls.resize(control_length, ' ');
  description.name.clear();
  description.labels.reset();
  description.formats.reset();
  const std::string marked = mark_empty_units(c_text(spelled.substr(control_length)));
  std::string_view cursor = marked;
  const std::optional<std::string_view> name = next_token(cursor, terminators);
  if (!name) return true;
  description.name = token_text(*name);
  const auto units = units_of(description);
  if (const std::optional<std::string_view> first = next_token(cursor, terminators)) *units.first = token_text(*first);
  // parse_data_description reads nothing past the formats of an elementary field, so its labels
  // stay unset here as well.
  if (is_elementary(description.controls)) return true;
  if (const std::optional<std::string_view> second = next_token(cursor, terminators)) *units.second = token_text(*second);
  return true;
}

}  // namespace detail

}  // namespace kelvador::iso8211
