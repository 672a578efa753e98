/*
 * Holds the last-failure record and the installed reporter; both platform files send open, setup
 * and write failures through ReportFailure.
 */
#include "commu.h"

#include <utility>

bool CommError = false;
std::string CommErrorText;
unsigned long CommErrorCode = 0;

namespace {
CommReporter& Reporter() {
    static CommReporter reporter;
    return reporter;
}
}  // namespace

void SetCommReporter(CommReporter reporter) { Reporter() = std::move(reporter); }

namespace commu_detail {

std::string TrimSystemText(std::string text) {
    while (!text.empty()) {
        // Without the cast, bytes above 127 would be negative where char is signed, and be trimmed
        // like blanks.
        const auto last = static_cast<unsigned char>(text.back());
        if (last > 32 && last != '.') break;
        text.pop_back();
    }
    return text;
}

std::string FailureText(const std::string& prefix, unsigned long code) {
    return prefix + std::to_string(code) + " (" + SystemErrorText(code) + ")";
}

void ReportFailure(const std::string& prefix, unsigned long code, bool quiet) {
    CommErrorText = FailureText(prefix, code);
    CommErrorCode = code;
    // Calling an empty std::function would throw, hence the test. The reporter runs with text and
    // code already recorded, but before CommError is set.
    if (!quiet && Reporter()) Reporter()(CommErrorText);
    CommError = true;
}

std::string CutPortName(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    return name.substr(0, 79);
}

}  // namespace commu_detail
