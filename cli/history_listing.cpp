// loopset-cli history: the kept configurations as a table or as comma-separated values.
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "configuration_history.h"
#include "detected_ports.h"

namespace {

const std::string Unreadable = "unreadable";

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

std::string ChangesText(const KeptConfiguration& kept) {
    if (!kept.readable) return kept.problem;
    if (!kept.hasEarlier) return "first on this port";
    if (kept.changedKeys.empty()) return "none";
    return std::to_string(kept.changedKeys.size()) + ": " + Joined(kept.changedKeys, ", ");
}

std::string EventOf(const KeptConfiguration& kept) {
    if (!kept.readable) return Unreadable;
    return kept.event.empty() ? "configuration file" : kept.event;
}

// The lead text without the quotes the file shows it in.
std::string Unquoted(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// "yes" or "no" for a programmed image, empty for anything else.
std::string VerifiedOf(const KeptConfiguration& kept) {
    if (!kept.event.starts_with("programmed")) return {};
    return kept.event == EventWords(HistoryEvent::Programmed, ReadBack::Verified) ? "yes" : "no";
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void PrintCsv(const std::vector<KeptConfiguration>& kept) {
    std::printf("time (UTC),local time,event,port,device,lead text,verified,changed entries,note,file\r\n");
    for (const KeptConfiguration& file : kept) {
        const std::vector<std::string> fields = {
            file.utcTime, file.localTime, EventOf(file), file.port, file.device, Unquoted(file.lead), VerifiedOf(file),
            file.readable ? Joined(file.changedKeys, "; ") : std::string(), file.readable ? file.note : file.problem,
            file.fileName};
        std::string row;
        for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + CsvField(fields[i]);
        std::printf("%s\r\n", row.c_str());
    }
}

void PrintTable(const std::vector<KeptConfiguration>& kept) {
    std::vector<std::array<std::string, 5>> rows = {{"When (local time)", "Event", "Port", "Lead text", "Changed entries"}};
    for (const KeptConfiguration& file : kept)
        rows.push_back({file.readable ? file.localTime : file.fileName, EventOf(file), file.port, file.lead,
                        ChangesText(file)});
    std::array<std::size_t, 5> widths{};
    for (const auto& row : rows)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size()) line += std::string(widths[column] - row[column].size() + 2, ' ');
        }
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

int ListHistory(const QString& folder, const QString& port, bool csv) {
    std::vector<KeptConfiguration> kept;
    std::string error;
    if (!ReadHistory(folder.toStdString(), kept, error)) {
        std::fprintf(stderr, "loopset-cli: %s\n", error.c_str());
        return BadUsage;
    }
    if (!port.isEmpty()) {
        // As given, and as the device it leads to (a by-id path finds what was kept as COM33).
        const std::string wanted = PortNameForText(port), device = RecordedDeviceOfPortName(wanted).toStdString();
        std::erase_if(kept, [&](const KeptConfiguration& file) {
            return !KeptOnPort(file, wanted) && !KeptOnPort(file, device);
        });
    }
    if (csv) {
        PrintCsv(kept);
    } else if (kept.empty()) {
        std::printf("No configuration is kept in %s%s.\n", qPrintable(folder),
                    port.isEmpty() ? "" : qPrintable(QStringLiteral(" for ") + port));
    } else {
        PrintTable(kept);
    }
    return Done;
}
