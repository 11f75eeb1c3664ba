// Standard input, output and error, made sure of before this process opens anything.
#pragma once

namespace pc::detail {

// Opens each of descriptors 0-2 that is closed on /dev/null. Otherwise the first descriptor this
// process opens (the machine's memory) would take its number, and the program's input or output
// would be machine memory. Ends the process (status 70) when /dev/null cannot be opened.
void open_standard_descriptors();

}  // namespace pc::detail
