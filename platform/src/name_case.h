// name_case.h: comparing and changing the case of file names, as transfers
// are copied with upper- or lower-case names.
#ifndef KELVADOR_PLATFORM_NAME_CASE_H
#define KELVADOR_PLATFORM_NAME_CASE_H

#include <string>
#include <string_view>

namespace kelvador::platform::detail {

// The name with ASCII letters in lower (upper) case.
std::string lower_case(std::string_view name);
std::string upper_case(std::string_view name);

// True when name ends in ending, letters compared without case.
bool ends_with_any_case(std::string_view name, std::string_view ending);

}  // namespace kelvador::platform::detail

#endif
