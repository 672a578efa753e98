// The practice detector's records are kept in a folder of their own (PracticeHistoryFolder),
// never in a chosen office folder; a listing of another folder takes them from there.
#pragma once

#include <string>
#include <vector>

#include "configuration_history.h"

// Adds the practice records of the practice folder to `kept` (the listing of `folder`, newest
// first), in time order; nothing when `folder` is the practice folder itself. False with the
// reason when the practice folder cannot be read; `kept` is then unchanged.
bool AddPracticeRecords(const std::string& folder, std::vector<KeptConfiguration>& kept, std::string& error);
