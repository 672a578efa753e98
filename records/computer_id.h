// A short id of this computer, for the names of kept files: a folder that a sync tool or a
// network share brings together from several computers never finds two computers choosing the
// same name for records kept in the same millisecond.
#pragma once

#include <string>

// Six lower-case letters and digits, the same every time on this computer (from the system's
// machine id, else the computer's name); safe in a file name on every system.
std::string ComputerId();

// The id for any text that tells a computer apart (exposed for tests).
std::string ComputerIdOf(const std::string& machine);
