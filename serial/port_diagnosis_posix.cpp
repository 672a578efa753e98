#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "port_diagnosis.h"

OpenFailureKind ClassifyOpenFailure(unsigned long code, bool atSetup) {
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

std::string DeviceGroup(const std::string& device) {
    struct stat status {};
    if (stat(device.c_str(), &status) != 0) return {};
    group entry{};
    group* found = nullptr;
    char buffer[4096];
    if (getgrgid_r(status.st_gid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return {};
    return found->gr_name;
}

namespace {

std::string ProgramName(const std::filesystem::path& process) {
    std::string name;
    std::getline(std::ifstream(process / "comm"), name);
    return name;
}

bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether one of the process's open files is the device (std::filesystem::equivalent declines
// to compare character devices).
bool HasOpen(const std::filesystem::path& process, const struct stat& device) {
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(process / "fd", error)) {
        struct stat opened {};
        if (stat(fd.path().c_str(), &opened) == 0 && SameFile(opened, device)) return true;
    }
    return false;
}

}  // namespace

std::vector<PortHolder> ProcessesHolding(const std::string& device) {
    std::vector<PortHolder> holders;
    struct stat wanted {};
    if (stat(device.c_str(), &wanted) != 0) return holders;
    std::error_code error;
    const long self = static_cast<long>(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::stol(name);
        if (pid == self || !HasOpen(entry.path(), wanted)) continue;
        holders.push_back({ProgramName(entry.path()), pid});
    }
    return holders;
}
