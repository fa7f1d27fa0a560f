// byte_order.h: which byte of a 32-bit integer the host stores first.
#ifndef KELVADOR_PLATFORM_BYTE_ORDER_H
#define KELVADOR_PLATFORM_BYTE_ORDER_H

#include <cstdint>

namespace kelvador::platform {

// 0 when the least significant byte comes first, 1 when the most
// significant byte comes first, 2 otherwise.
std::int16_t probe_byte_order();

}  // namespace kelvador::platform

#endif
