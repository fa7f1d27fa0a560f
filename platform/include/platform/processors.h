// processors.h: how many processors this process may run on.
#ifndef KELVADOR_PLATFORM_PROCESSORS_H
#define KELVADOR_PLATFORM_PROCESSORS_H

namespace kelvador::platform {

// The processors of this process's affinity mask (taskset, a container's
// share), or those online when the mask cannot be read; at least 1.
unsigned usable_processors();

}  // namespace kelvador::platform

#endif
