// A recording is written as FILE.part next to FILE and renamed over FILE only once complete, so
// an unfinished or failed recording never damages a FILE that was there before.
#pragma once

#include <string>

namespace recording {

std::string part_path(const std::string& path);

// Checks that FILE may be replaced (not a directory, not read-only) and creates an empty
// FILE.part. Returns false, with one line naming FILE in `why`, when either fails.
bool create_part_file(const std::string& path, std::string& why);
// Flushes FILE.part to the disk and renames it to FILE.
bool commit_part_file(const std::string& path, std::string& why);
void remove_part_file(const std::string& path);

}  // namespace recording
