// The Windows whole-file writer's one call that replaces a file (ReplaceFileW), which a test
// can stand in for to bring about the failures Windows reports only rarely.
#pragma once

#include <windows.h>

using ReplaceCall = BOOL(WINAPI*)(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                                  LPVOID exclude, LPVOID reserved);
// nullptr: ReplaceFileW again.
void SetReplaceCall(ReplaceCall call);
