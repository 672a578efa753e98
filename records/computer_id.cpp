/*
 * Derives a six-character id from the machine's own id joined with a random one kept on disk for
 * the installation. ComputerId asks InstallationId, which reads the kept file or makes it, and
 * passes the joined text to ComputerIdOf for hashing. When no installation id can be had, the
 * machine's text is hashed alone.
 */
#include "computer_id.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "history_folder.h"
#include "text_fingerprint.h"
#include "utf8_path.h"
#include "whole_file.h"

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
    // RegGetValueW counts the buffer in bytes, while GetComputerNameW below counts characters.
    DWORD size = sizeof guid;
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
    // The last byte is kept out of the call's reach, so a name cut short still ends in a zero.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0) return name;
    return {};
}

#endif

}  // namespace

std::string ComputerIdOf(const std::string& machine) {
    std::uint64_t hash = TextFingerprint(machine);
    std::string id;
    // Each character takes the lowest five bits as an index from 0 to 31, so the id uses 30 bits
    // of the hash. A hash of 37 gives 5, then 1, then zeros: "510000".
    for (int i = 0; i < IdLength; ++i, hash >>= 5) id += Alphabet[hash & 31];
    return id;
}

std::string InstallationIdFile() { return Utf8Of(PathOf(DefaultHistoryFolder()).parent_path() / "installation-id"); }

std::string InstallationId() {
    const std::string file = InstallationIdFile();
    const auto wellFormed = [](const std::string& id) {
        return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    std::string text, error;
    // The kept file ends in a line break, so only its first 32 characters are the id.
    if (ReadWholeFile(file, 64, text, error) && wellFormed(text.substr(0, 32))) return text.substr(0, 32);
    std::random_device random;
    std::string id;
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[random() % 16];
    std::error_code ignored;
    std::filesystem::create_directories(PathOf(file).parent_path(), ignored);
    // A new id is returned only once it is kept: an unkept one would differ at the next start and
    // change the computer's id.
    switch (CreateFileWhole(file, id + "\n", error)) {
        case NewFile::Created: return id;
        case NewFile::NameTaken:
            // Another program made it a moment ago: its id is the one.
            if (ReadWholeFile(file, 64, text, error) && wellFormed(text.substr(0, 32))) return text.substr(0, 32);
            break;
        case NewFile::Failed: break;
    }
    return {};
}

std::string ComputerId() {
    static const std::string id = [] {
        const std::string installation = InstallationId();
        return ComputerIdOf(installation.empty() ? MachineId() : MachineId() + "/" + installation);
    }();
    return id;
}
