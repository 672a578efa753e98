// Memory made ready before a large buffer is filled: a system that gives a process its memory a
// page at a time, on first touch, spends longer giving it the pages of a million records than the
// records take to read, and one thread touching them does that one page after another.
#pragma once

#include <cstddef>

// Has the system give `bytes` from `start` their pages now, on a few threads; nothing for a small
// buffer, and where the system cannot be asked (the pages then come as they are touched).
void MakePagesReady(void* start, std::size_t bytes);
