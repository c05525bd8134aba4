#pragma once

#include <cstddef>

// Makes the first `bytes` bytes of a fresh block resident in one call, where the system can: the
// page faults of a first write, one per page, cost far more on some machines (about 12 us each in
// a virtual machine) than the kernel's filling of the same pages in a row. Only whole pages inside
// the block are touched; elsewhere, or on an older kernel, nothing happens and the pages come as
// they are first written.
void makeResident(const void* start, std::size_t bytes);
