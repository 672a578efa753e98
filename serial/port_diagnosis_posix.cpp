/*
 * Explains a failed open on a POSIX system from three sides: the errno value, the device's owner
 * and group, and the processes that hold it. The holders are found by walking /proc and comparing
 * each process's descriptor links with the device's resolved path. What cannot be read is passed
 * over without a report, so an empty answer can also mean that nothing could be seen.
 */
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "port_diagnosis.h"

OpenFailureKind ClassifyOpenFailure(unsigned long code, bool atSetup) {
    // The device has already opened by then, so the code is not looked at.
    if (atSetup) return OpenFailureKind::NotSerial;
    switch (code) {
        case ENOENT:
        case ENODEV:
        case ENXIO: return OpenFailureKind::NoDevice;
        case EACCES:
        case EPERM: return OpenFailureKind::NoPermission;
        case EBUSY:
        case EWOULDBLOCK: return OpenFailureKind::Busy;  // TIOCEXCL, or another program's flock
        default: return OpenFailureKind::Other;
    }
}

namespace {

std::string GroupName(gid_t id) {
    group entry{};
    group* found = nullptr;
    char buffer[4096];
    // Zero with a null result means that no such group exists, so both are tested. The name is
    // copied into the returned string before the local buffer goes away.
    if (getgrgid_r(id, &entry, buffer, sizeof buffer, &found) != 0 || !found) return {};
    return found->gr_name;
}

std::string UserName(uid_t id) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(id, &entry, buffer, sizeof buffer, &found) != 0 || !found) return {};
    return found->pw_name;
}

constexpr auto MostTimeLookingForHolders = std::chrono::seconds(1);

std::string ProgramName(const std::filesystem::path& process) {
    std::string name;
    std::getline(std::ifstream(process / "comm"), name);
    return name;
}

// Whether one of the process's open descriptors is a link to the device's path.
bool HasOpen(const std::filesystem::path& process, const std::string& device) {
    std::error_code error;
    // A process may end meanwhile or belong to another user; the error then stops the loop and
    // counts as not open.
    std::filesystem::directory_iterator fd(process / "fd", error);
    for (; !error && fd != std::filesystem::directory_iterator(); fd.increment(error)) {
        char target[4096];
        // readlink writes no terminating zero; the length it returns marks the end.
        const ssize_t length = readlink(fd->path().c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == device) return true;
    }
    return false;
}

}  // namespace

DeviceAccess DeviceAccessOf(const std::string& device) {
    struct stat status {};
    if (stat(device.c_str(), &status) != 0) return {};
    return {UserName(status.st_uid), GroupName(status.st_gid),
            (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP)};
}

std::vector<PortHolder> ProcessesHolding(const std::string& device) {
    std::vector<PortHolder> holders;
    char resolved[PATH_MAX];
    // The descriptor links name the real path, so a link such as one under /dev/serial/by-id must
    // be resolved before comparing.
    if (!realpath(device.c_str(), resolved)) return holders;
    const std::string canonical = resolved;
    const auto deadline = std::chrono::steady_clock::now() + MostTimeLookingForHolders;
    const long self = static_cast<long>(getpid());
    std::error_code error;
    std::filesystem::directory_iterator entry("/proc", error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (std::chrono::steady_clock::now() > deadline) break;
        const std::string name = entry->path().filename().string();
        // Process folders have all-digit names; at most nine digits keep std::stol within a 32-bit
        // long.
        if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::stol(name);
        if (pid == self || !HasOpen(entry->path(), canonical)) continue;
        holders.push_back({ProgramName(entry->path()), pid});
    }
    return holders;
}
