// A short id of this computer, for the names of kept files: a folder that a sync tool or a
// network share brings together from several computers never finds two computers choosing the
// same name for records kept in the same millisecond.
#pragma once

#include <string>

// Six lower-case letters and digits, the same every time for this user on this computer, safe in
// a file name on every system: from the system's machine id (else the computer's name) and this
// installation's own id. Laptops made from one disk image share their machine id; the
// installation's id, made at random when first needed and kept beside the user's history
// (InstallationIdFile), tells them apart.
std::string ComputerId();

// The id for any text that tells a computer apart (exposed for tests).
std::string ComputerIdOf(const std::string& machine);

// Where this installation's id is kept: installation-id in the folder of the user's history (the
// portable copy's loopset-data folder, or the data folder's loopset folder).
std::string InstallationIdFile();
// This installation's id, made and kept when there is none yet (two programs starting at once
// agree on one); empty when it can be neither read nor kept (then the machine alone counts).
std::string InstallationId();
