// The walks' own model of "the same detector", written apart from the program's: the record
// before a named detector's is the last one of its name, before an unnamed one's the last on its
// line (its device, else its port), named or not; the practice detector's apart from real ones;
// a record of neither name nor line has none and is none's.
#pragma once

#include <map>
#include <string>

#include "configuration_history.h"

class LastOfDetectors {
public:
    // The record before `kept` among those added so far (oldest first); null when there is none.
    const KeptConfiguration* Before(const KeptConfiguration& kept) const {
        const bool named = !kept.detectorName.empty();
        const std::string key = named ? Name(kept) : Line(kept);
        const auto& map = named ? byName_ : byLine_;
        const auto found = key.empty() ? map.end() : map.find(key);
        return found == map.end() ? nullptr : found->second;
    }
    void Add(const KeptConfiguration& kept) {
        if (!Name(kept).empty()) byName_[Name(kept)] = &kept;
        if (!Line(kept).empty()) byLine_[Line(kept)] = &kept;
    }

private:
    static std::string World(const KeptConfiguration& kept) { return kept.practice ? "p" : "r"; }
    static std::string Line(const KeptConfiguration& kept) {
        const std::string& line = kept.device.empty() ? kept.port : kept.device;
        return line.empty() ? std::string() : World(kept) + line;
    }
    static std::string Name(const KeptConfiguration& kept) {
        return kept.detectorName.empty() ? std::string() : World(kept) + kept.detectorName;
    }
    std::map<std::string, const KeptConfiguration*> byName_, byLine_;
};
