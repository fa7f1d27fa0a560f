/*
 * Makes the name of a transfer's DEM from its source path, and the key that compares names without
 * regard to case. batch_name takes the last path component, then strips either a module ending or
 * the archive and transfer suffixes, and refuses what cannot serve as a name.
 */
#include "batch_names.h"

#include "platform/transfer_archive.h"

namespace kelvador::program {

namespace {

// A module's file name ends in its four-character code and .DDF.
constexpr std::size_t module_suffix_length = 8;

// Trailing slashes are dropped first, so "dems/1107/" gives "1107"; a path of slashes alone gives
// an empty component.
std::string_view last_component(std::string_view source) {
  while (source.size() > 1 && source.back() == '/') source.remove_suffix(1);
  if (source == "/") return "";
  const std::size_t slash = source.find_last_of('/');
  return slash == std::string_view::npos ? source : source.substr(slash + 1);
}

bool ends_with_any_case(std::string_view name, std::string_view ending) {
  // The size test must come first, or the subtraction would wrap around.
  return name.size() >= ending.size() && name_key(name.substr(name.size() - ending.size())) == name_key(ending);
}

// Without every trailing .SDTS and .DEM.
std::string_view without_transfer_suffixes(std::string_view name) {
  // "x.SDTS.DEM" loses one suffix per round and ends as "x"; a bare ".DEM" ends empty, which
  // batch_name refuses.
  for (;;) {
    if (ends_with_any_case(name, ".SDTS")) {
      name.remove_suffix(5);
    } else if (ends_with_any_case(name, ".DEM")) {
      name.remove_suffix(4);
    } else {
      return name;
    }
  }
}

}  // namespace

bool batch_name(std::string_view source, std::string& name, std::string& why) {
  std::string_view component = last_component(source);
  if (component.size() >= module_suffix_length && ends_with_any_case(component, ".DDF")) {
    // "1107CATD.DDF" becomes "1107". The length test above keeps the cut within the component.
    component.remove_suffix(module_suffix_length);
  } else {
    // The archive ending goes first, as it hides the others: "two.SDTS.tar.gz" becomes "two.SDTS",
    // then "two".
    component.remove_suffix(platform::archive_suffix_length(component));
    component = without_transfer_suffixes(component);
  }
  name = component;
  if (!name.empty() && name != "." && name != "..") return true;
  why = "no name for its DEM can be made of it" + (name.empty() ? std::string() : " (\"" + name + "\")") +
        ": name the transfer by a path whose last part is more than suffixes";
  return false;
}

std::string name_key(std::string_view name) {
  std::string key(name);
  // Only the letters A to Z change, whatever the locale; other bytes are compared as they are.
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace kelvador::program
