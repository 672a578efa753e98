// A copy of the Windows programs that carries its own data (unpacked from the zip onto a USB
// stick): a folder named loopset-data beside the programs holds the history and the window's
// settings. Paths are UTF-8.
#pragma once

#include <string>

inline constexpr const char* PortableDataFolderName = "loopset-data";

// The loopset-data folder beside the programs of `programFolder` (the local edition's folder
// local\ looks beside the English edition, one folder up); empty when there is none.
std::string PortableDataFolderOf(const std::string& programFolder);

// The loopset-data folder of the running program on Windows; always empty on other systems,
// whose programs are installed by the system's packages.
std::string PortableDataFolder();
