// The program's real-mode address space in host memory: private conventional and upper memory,
// with video memory and the resident area mapped from the machine's shared object.
#pragma once

namespace pc::detail {

// Maps the address space over the machine object in descriptor `fd` and makes it this
// process's (memory_base()).
void map_address_space(int fd);
void unmap_address_space();

}  // namespace pc::detail
