// The history: every configuration that passes between the program and a detector, kept as an
// ordinary configuration file in one folder. What happened, when, on which port and with which
// program stands in the file's comment lines and, shortened, in its name:
//
//   # Loopset detector configuration
//   # history: programmed, verified
//   # time: 2026-12-14 16:04:22.123 UTC
//   # local time: 2026-12-14 17:04:22 +01:00
//   # port: COM33
//   # device: /dev/ttyUSB0
//   # lead text: "\x0D\x0AOK>"
//   # program: loopset-cli 1.0
//   # computer: k3f9a2
//   version = 1
//   ...
//
// and, when known, "detector:" (the name the technician gave it), "from:" (the file programmed),
// "technician:", "visit note:", "note:" (the program's own remarks) and "practice:" (a record of
// the built-in practice detector);
//
// named 2026-12-14T160422.123Z-17-programmed-COM33-k3f9a2.loopset: the number after the time is
// the order the program kept it in (records of one millisecond are listed in that order), the
// last part the computer's short id, so that the computers whose records a sync tool or a share
// brings into one folder never choose the same name. Nothing in the folder is ever replaced or
// deleted by the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "configuration_file.h"

enum class HistoryEvent {
    Loaded,              // Load, or loopset-cli read
    Compared,            // read to compare it with the window's levels
    BeforeProgramming,   // the detector's image read just before Program sent "P"
    Programmed,          // every image byte went out (programmed only when a read-back matched)
    ProgrammingFailed,   // Program stopped after some of the image's bytes went out: the detector
                         // may hold part of the image
    Edited,              // levels changed in the window but neither programmed nor saved when
                         // it closed
};

enum class ReadBack {
    NotAsked,   // the read-back was turned off
    Verified,   // the detector holds what was programmed
    Differs,    // it holds something else
    Failed,     // it could not be read back
};

struct HistoryRecord {
    HistoryEvent event = HistoryEvent::Loaded;
    std::string image;  // 36 bytes
    ReadBack readBack = ReadBack::NotAsked;  // for Programmed
    std::string port;    // as the user gave it: "COM33", "/dev/serial/by-id/..."
    std::string device;  // the device it opens: "/dev/ttyUSB0"
    std::string lead;    // the five characters the detector sent before its image
    std::string note;    // anything else worth keeping, on one line
    std::string detectorName;  // the name the technician gave the detector ("Junction 12 / loop 3")
    std::string visitNote;     // why the technician came ("trouble call 4411")
    std::string technician;    // who was at the detector
    std::string sourceFile;    // the file the programmed levels were opened from ("site.loopset")
    bool practice = false;     // the built-in practice detector, not a real one
    std::string computer;      // the short id of the computer that kept it (ComputerId())
    std::chrono::system_clock::time_point time{};  // now, when left at the epoch
    // The order this program kept its records in, in their names: records of one millisecond
    // are listed in the order they were kept. Numbered when kept, when left at 0.
    unsigned long long sequence = 0;
};

// A record of what happened to `image`, with the lead text the detector sent before it; the front
// end adds the port and its device, and the time is taken when it is kept.
HistoryRecord RecordOf(HistoryEvent event, const std::string& image, const std::string& lead,
                       ReadBack readBack = ReadBack::NotAsked, const std::string& note = {});

// The event's words as files, lists and the command line show them: "programmed, verified" only
// after a read-back that matched; an image that went out without one was "sent".
std::string EventWords(HistoryEvent event, ReadBack readBack);

// What a record's words say happened (the words of earlier versions too); not known for a file
// put there by hand or words of no version.
struct RecordedEvent {
    bool known = false;
    HistoryEvent event = HistoryEvent::Loaded;
    ReadBack readBack = ReadBack::NotAsked;
};
RecordedEvent EventOfWords(const std::string& words);

// Whether a record shows the detector verified to hold its image, as every view says it: yes only
// after a read-back that matched, no for every other image that went to a detector (whole or in
// part), and nothing to say for any other record.
enum class Verification { NotApplicable, Yes, No };
Verification VerificationOf(const std::string& eventWords);

// The file's text and its name for a record kept at `time` by `program` ("config 1.0, English
// edition"); `attempt` > 1 adds "-2", "-3" for records kept in the same millisecond.
std::string HistoryFileText(const HistoryRecord& record, const std::string& program);
std::string HistoryFileName(const HistoryRecord& record, int attempt);

// Keeps records in a folder (made when it is missing). Keeping never throws and never stops an
// exchange: a failure is only reported.
class ConfigurationHistory {
public:
    // `computer`: the id its records bear; this computer's own unless given.
    ConfigurationHistory(std::string folder, std::string program, std::string computer = {});

    // Writes the record as a new file; false with the reason in `error`.
    bool Keep(HistoryRecord record, std::string& error);
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::string program_;
    std::string computer_;
};

// One file of the folder as the history lists it.
struct KeptConfiguration {
    std::string path;
    std::string fileName;
    bool readable = false;
    std::string problem;  // why it is not readable
    std::string image;
    std::string event;      // the words of "# history:" (empty for a configuration put there by hand)
    std::string utcTime;    // "2026-12-14 16:04:22.123"
    std::string localTime;  // "2026-12-14 17:04:22 +01:00"
    std::string port;
    std::string device;
    std::string lead;  // as the file shows it, quotes and \xNN escapes included
    std::string program;
    std::string note;
    std::string detectorName;
    std::string visitNote;
    std::string technician;
    std::string sourceFile;
    std::string computer;
    bool practice = false;
    std::uint64_t fingerprint = 0;  // of the file's whole text: a copy has the same
    // When it was kept, in milliseconds since 1970: its heading's time, else its name's, else when
    // the file was last written (a file put there by hand).
    long long keptAt = 0;
    // A sync tool's conflicted copy of a record, which differs from it: the record's file name.
    // It is listed as what it is, and the record is its original.
    std::string copyOf;
    // The entries in which it differs from the kept image before it of the same detector
    // (DetectorKey); false in `hasEarlier` when there is none, and for a conflicted copy.
    bool hasEarlier = false;
    std::vector<std::string> changedKeys;
};

// A kept file's text as the history lists it (without its path).
KeptConfiguration KeptConfigurationFromText(const std::string& text, const std::string& fileName);

// A kept file read now, as the listing reads each file: its own content, whatever a cache or an
// earlier listing remembers. False with the reason (it is gone, it cannot be read, it is no
// configuration) in `error`.
bool ReadKeptFile(const std::string& path, KeptConfiguration& kept, std::string& error);

// How the history is read.
struct HistoryReading {
    // Where what was read of the files is remembered (HistoryCacheFile), so that a folder read
    // before opens only its new files; empty: every file is opened.
    std::string cacheFile;
    // Told now and then how many of the files that had to be opened are read, on the calling
    // thread; only when there are such files, and last with done == total.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Asked now and then, on the calling thread, while files are opened: true stops the reading
    // (what was read by then is remembered in the cache; ReadHistory fails, saying so).
    std::function<bool()> stopped;
    // Files to read from the folder whatever the cache remembers of them: a view that read one and
    // found other content than listed (changed at its size and time).
    std::set<std::string> readAgain;
};

// Every configuration file in the folder (".loopset"; hidden files, sync tools' temporary files,
// other files and folders aside), newest first; an unreadable or foreign file is listed with its
// problem and never stops the rest, a sync tool's copy of a kept file (the same text under a
// longer name) is listed once, and its conflicted copy (another text) as the copy it is. False with the reason when the
// folder cannot be listed (a folder that does not exist yet is an empty history).
bool ReadHistory(const std::string& folder, std::vector<KeptConfiguration>& kept, std::string& error,
                 const HistoryReading& reading = {});

// Whether text `a` comes before `b` with their runs of digits compared as numbers: "...-2"
// before "...-10", "Detector 9" before "Detector 10".
bool NaturallyBefore(std::string_view a, std::string_view b);

// Whether `a` was kept after `b`: by when each was kept, then (in one millisecond) by the order
// the computer kept them in, which its names carry. The order of every listing, newest first.
bool KeptLater(const KeptConfiguration& a, const KeptConfiguration& b);

// The file name of the record that a sync tool's conflicted copy is named after, by the names
// Syncthing ("NAME.sync-conflict-20261215-061732-L4GVOAZ.loopset"), Nextcloud and ownCloud
// ("NAME (conflicted copy 2026-12-15 061732).loopset") and Dropbox ("NAME (Ana's conflicted copy
// 2026-12-15).loopset") give them; empty for any other name.
std::string ConflictedCopyOf(const std::string& fileName);

// Whether two listed files are one record: a kept file and a sync tool's copy of it (the same
// text, whatever the names).
bool SameKeptRecord(const KeptConfiguration& a, const KeptConfiguration& b);

// Whether a kept configuration belongs to the port (by the port's text or its device).
bool KeptOnPort(const KeptConfiguration& kept, const std::string& port);
