// Failures of the system's calls, to order: this test program's own fsync, readdir, rename and
// open stand in front of the C library's, so that a test can show what the programs say when a
// disk or a share fails under them. Nothing fails unless a test asks.
#pragma once

#include <string>

namespace system_faults {

// From now on, fsync of a folder fails with `error` (0: never again).
void FailFolderSync(int error);

// The next `entries` reads of a folder listing go through (the "." and ".." entries count),
// then every one fails with `error` until Clear.
void FailListingAfter(int entries, int error);

// From now on, rename fails with `error` (0: never again).
void FailRename(int error);

// The next `opensBefore` opens of the file at `path` go through; the one after finds it gone, as
// when another program removes it between two reads.
void RemoveAtOpen(const std::string& path, int opensBefore);

void Clear();

// Clears every fault at the end of its scope, also when a check there throws.
struct ClearedAtEnd {
    ~ClearedAtEnd() { Clear(); }
};

}  // namespace system_faults
