// An entry's name as the edition says it, in every view (the report, the History box, the
// comparison and verification boxes): "sensitivity 3", "PPC 1", in the local edition
// "osjetljivost 3".
#pragma once

#include <QString>

#include <string>

// The name of the entry `key` names ("active", "filtering 2", "sensitivity 3", "ppc 1"); any
// other key as it stands.
QString EntryName(const std::string& key);
