// The names a technician gives a visit: the detector's name ("Junction 12 / loop 3"), a note on
// why they came ("trouble call 4411") and who they are. Each is one line of any language, blanks
// trimmed, of limited length counted in characters; both front ends check them here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "configuration_history.h"

enum class NamingField { DetectorName, VisitNote, Technician };

enum class NamingFault {
    None,
    TooLong,
    LineBreak,
    Unprintable,  // a control character, or bytes that are not UTF-8 text
};

struct NamingCheck {
    NamingFault fault = NamingFault::None;
    std::string text;            // trimmed; what is kept when there is no fault
    std::size_t characters = 0;  // of the trimmed text
    std::size_t limit = 0;
};

// At most this many characters: 100 for a name, 200 for a note.
std::size_t NamingLimit(NamingField field);

// Trims blanks from both ends of the UTF-8 text and checks what is left.
NamingCheck CheckNaming(NamingField field, const std::string& text);

// The fault's message in English with %1 for the length and %2 for the limit; the window
// translates it, the command line fills it in with NamingFaultText.
const char* NamingFaultPattern(NamingField field, NamingFault fault);
std::string NamingFaultText(NamingField field, const NamingCheck& check);

// What holds for the records of one visit to a detector.
struct VisitNaming {
    std::string detectorName;
    std::string visitNote;
    std::string technician;
};

// The visit's names in records kept meanwhile.
void AddNaming(const VisitNaming& naming, HistoryRecord& record);
// The visit's names as a saved file's comment lines ("detector: Junction 12 / loop 3"), in the
// words the history reads back.
std::vector<std::string> NamingComments(const VisitNaming& naming);
// The comment lines of a configuration saved now (the window's Save, loopset-cli read): `first`
// (when, and where it was read from), the visit's names, and the practice mark when the levels
// are the practice detector's.
std::vector<std::string> SavedFileComments(const std::string& first, const VisitNaming& naming, bool practice);

// The detector names of the kept configurations, each once, newest first: those of the practice
// detector's records when `practice`, else those of real detectors' only, so that a name typed
// while practising is never offered for a real detector.
std::vector<std::string> NamesUsedBefore(const std::vector<KeptConfiguration>& newestFirst, bool practice);

// Which detector a configuration is of, as it names it.
struct DetectorIdentity {
    std::string name;
    std::string port;
    std::string device;
    bool practice = false;
};
DetectorIdentity IdentityOf(const KeptConfiguration& kept);

// The one test of "the same detector", for the listing's changes, the report's record before and
// the command line alike: the record before a named detector's is the last one of that name; an
// unnamed detector's is the last one on the line it was on (its device, else its port), named or
// not; the practice detector's are apart from real ones. A configuration of neither name nor port
// (a file put there by hand, edits made away from any detector) is of no known detector: it has
// no record before, and is the record before of none.
//   DetectorKey: the key the detector's record before is found by; empty for no known detector.
//   KeysFoundBy: the keys a record is found by as the record before of a later one.
std::string DetectorKey(const DetectorIdentity& detector);
// DetectorKey(IdentityOf(kept)) in `key`, in the room it has: the overview asks it of a million
// records.
void AssignDetectorKey(const KeptConfiguration& kept, std::string& key);
// KeysFoundBy(IdentityOf(kept)) in the room of the two keys, each empty when the record has none.
void AssignKeysFoundBy(const KeptConfiguration& kept, std::string& nameKey, std::string& lineKey);
std::vector<std::string> KeysFoundBy(const DetectorIdentity& detector);

// The newest readable kept configuration of that detector among `newestFirst` from `from` on;
// null when there is none, or when the detector is no known one.
const KeptConfiguration* NewestOfDetector(const std::vector<KeptConfiguration>& newestFirst,
                                          const DetectorIdentity& detector, std::size_t from = 0);
