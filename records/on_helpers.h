// Work on many files at once, on this thread and a few helpers.
#pragma once

#include <cstddef>
#include <functional>

// Runs work(i) for i from 0 to count on this thread and a few helpers: looking at and reading
// thousands of small files is mostly waiting for the system. `told(done)` is called now and then on
// this thread while it goes on; when it returns false, no more work is begun. False when stopped.
bool OnHelpers(std::size_t count, const std::function<void(std::size_t)>& work,
               const std::function<bool(std::size_t)>& told = {});
