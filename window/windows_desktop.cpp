#include "windows_desktop.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>

bool DesktopCanShowWindows() {
    USEROBJECTFLAGS flags{};
    DWORD size = 0;
    if (GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, &size) &&
        !(flags.dwFlags & WSF_VISIBLE))
        return false;
    // A hidden window of the system's own class, made and gone at once.
    const HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    if (!probe) return false;
    DestroyWindow(probe);
    return true;
}
#else
bool DesktopCanShowWindows() { return true; }
#endif

int SayNoDesktop(const QString& programName) {
#ifdef _WIN32
    // A window program has no console of its own: unless its standard error was redirected, the
    // line goes to the console it was started from.
    if (!GetStdHandle(STD_ERROR_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) std::freopen("CONOUT$", "w", stderr);
#endif
    std::fprintf(stderr, "%s: no display to show the window on; loopset-cli works without one\n",
                 qUtf8Printable(programName));
    return 1;
}
