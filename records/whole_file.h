// Small files read and replaced whole, as a careful text editor does: a save goes to a
// temporary file beside the target (made exclusively, under a name no reader takes for a
// configuration), reaches the disk, and then takes the target's place in one step.
//
// A save succeeds once the new file is in its place, where every reader finds it; that its
// folder then reaches the disk as well is tried, but does not decide it. A save that fails
// removes what it made, unless the message says where it is kept. On Windows a file that another
// program (a virus scanner, the search indexer) holds for a moment is waited for, up to 2 s.
//
// Paths are UTF-8 (on Linux, the file name's bytes as they are); a bare name is a file in the
// current folder.
#pragma once

#include <cstddef>
#include <string>

// Reads at most `limit` bytes; a longer file, a folder or a read error gives false with the
// reason in `error` ("site.loopset: cannot be read: Input/output error").
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& text, std::string& error);

// Replaces the file with `text`, or leaves it as it was and says why in `error`. Through a
// symbolic link the file it leads to is written and the link kept; an existing file keeps its
// mode (and, where the user may, its owner and group); a read-only file is refused.
bool ReplaceFileWhole(const std::string& path, const std::string& text, std::string& error);

enum class NewFile { Created, NameTaken, Failed };
// Creates a new file holding `text`, whole or not at all, the same careful way; never replaces
// a file: NameTaken when one of that name exists (or appears meanwhile).
NewFile CreateFileWhole(const std::string& path, const std::string& text, std::string& error);
