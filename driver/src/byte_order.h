// byte_order.h: which byte of a 32-bit integer the host stores first.
#ifndef KELVADOR_DRIVER_BYTE_ORDER_H
#define KELVADOR_DRIVER_BYTE_ORDER_H

#include <cstdint>

// Sets host_byte_order to 0 when the least significant byte comes first,
// 1 when the most significant byte comes first, 2 otherwise. Returns 1.
int probe_byte_order(std::int16_t& host_byte_order);

#endif
