/*
 * Asks one source after another, from full names down to the login, and returns the first answer
 * that is not empty, so a failed or blank one only leads to the next.
 */
#include "user_name.h"

#ifdef _WIN32
#define SECURITY_WIN32
#include <windows.h>
#include <lm.h>
#include <security.h>
#else
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>
#endif

#include "trimmed_text.h"
#include "utf8_path.h"

namespace {

#ifdef _WIN32
// The display name of a domain account.
std::string DisplayName() {
    wchar_t name[256];
    ULONG size = 256;
    return GetUserNameExW(NameDisplay, name, &size) ? Trimmed(Utf8OfWide(name)) : std::string();
}

// The full name a local or Microsoft account was given.
std::string FullName(const wchar_t* login) {
    USER_INFO_10* info = nullptr;
    if (NetUserGetInfo(nullptr, login, 10, reinterpret_cast<BYTE**>(&info)) != NERR_Success || !info) return {};
    std::string full = info->usri10_full_name ? Trimmed(Utf8OfWide(info->usri10_full_name)) : std::string();
    // The strings of `info` lie in the block freed here, so the name is copied out first.
    NetApiBufferFree(info);
    return full;
}
#endif

}  // namespace

std::string UsersOwnName() {
#ifdef _WIN32
    if (std::string name = DisplayName(); !name.empty()) return name;
    wchar_t login[257];
    DWORD size = 257;
    if (!GetUserNameW(login, &size)) return {};
    if (std::string full = FullName(login); !full.empty()) return full;
    return Trimmed(Utf8OfWide(login));
#else
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings lie in this buffer, so it must outlive their use; an entry too large for
    // it fails the call and leaves USER.
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        // The first field of the comment is the full name ("Ana Čović,Room 12,,").
        const std::string comment = found->pw_gecos ? found->pw_gecos : "";
        // Without a comma, find gives npos and the whole comment is taken; ",Room 12" gives an
        // empty name, and the login follows.
        if (std::string full = Trimmed(comment.substr(0, comment.find(','))); !full.empty()) return full;
        if (found->pw_name && *found->pw_name) return found->pw_name;
    }
    const char* login = std::getenv("USER");
    return login ? Trimmed(login) : std::string();
#endif
}
