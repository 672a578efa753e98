/*
 * Turns the system's machine id, or failing that the host name, into a six-character id.
 * ComputerId passes MachineId's text to ComputerIdOf, which hashes it, and keeps the result for
 * the rest of the run.
 */
#include "computer_id.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "text_fingerprint.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int IdLength = 6;
// Letters that no system takes for others: no upper case (Windows does not tell "A" from "a"),
// no i, l, o, u.
constexpr char Alphabet[] = "0123456789abcdefghjkmnpqrstvwxyz";

#ifdef _WIN32

std::string MachineId() {
    wchar_t guid[64] = {};
    DWORD size = sizeof guid;
    // The 64-bit registry view is asked for, so a 32-bit build reads the same value as a 64-bit
    // one.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, guid, &size) == ERROR_SUCCESS)
        return std::string(guid, guid + wcslen(guid));  // a GUID: ASCII only
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(name, &length)) return std::string(name, name + length);
    return {};
}

#else

std::string MachineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id;
        std::getline(std::ifstream(file), id);
        if (!id.empty()) return id;
    }
    char name[256] = {};
    // The last byte stays zero, so a name that is cut short still ends.
    if (gethostname(name, sizeof name - 1) == 0) return name;
    return {};
}

#endif

}  // namespace

std::string ComputerIdOf(const std::string& machine) {
    std::uint64_t hash = TextFingerprint(machine);
    std::string id;
    // Five bits choose each character: a hash of 74 gives 74 & 31 = 10, "a", then 74 >> 5 = 2,
    // "2", then zeros, so "a20000".
    for (int i = 0; i < IdLength; ++i, hash >>= 5) id += Alphabet[hash & 31];
    return id;
}

std::string ComputerId() {
    static const std::string id = ComputerIdOf(MachineId());
    return id;
}
