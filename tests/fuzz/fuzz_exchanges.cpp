// Connect, Load and Program against a port whose reads bring fuzzer-chosen bytes in fuzzer-chosen
// pieces, whose open, set-up and writes fail when the fuzzer says, and a window on which the
// user presses Disconnect when the fuzzer says. Every exchange ends; the port is never used
// after it was closed; Load changes the levels only as the decoding rules say; Program sends the
// levels' image and nothing after a byte that failed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "configuration_image.h"
#include "detector_session.h"
#include "fuzz_check.h"
#include "quiet_window.h"

namespace {

class FuzzedPort : public Port {
public:
    explicit FuzzedPort(FuzzedDataProvider& input) : input_(input) {}
    CommHandle Open(const std::string&, bool) override {
        open = true;
        openFailed_ = input_.ConsumeIntegralInRange<int>(0, 15) == 0;
        return openFailed_ ? InvalidCommHandle : 3;
    }
    bool OpenFailed() const override { return openFailed_; }
    bool Setup(CommHandle, const std::string&, const std::string&, const std::string&,
               const std::string&, bool) override {
        FUZZ_CHECK(open);
        return input_.ConsumeIntegralInRange<int>(0, 15) != 0;
    }
    bool Write(CommHandle handle, const std::string& text, bool) override {
        FUZZ_CHECK(open && handle == 3);
        const bool written = input_.ConsumeIntegralInRange<int>(0, 31) != 0;
        if (written) sent += text;
        else ++failedWrites;
        return written;
    }
    std::string Read(CommHandle handle) override {
        FUZZ_CHECK(open && handle == 3);
        const auto size = input_.ConsumeIntegralInRange<std::size_t>(0, 48);
        return input_.ConsumeBytesAsString(size);
    }
    void Close(CommHandle) override { open = false; }

    bool open = false;
    std::string sent;
    int failedWrites = 0;

private:
    FuzzedDataProvider& input_;
    bool openFailed_ = false;
};

class FuzzedWindow : public QuietWindow {
public:
    explicit FuzzedWindow(FuzzedDataProvider& input) : input_(input) {}
    void ShowMessage(ExchangeMessage) override { PressDisconnectMaybe(); }
    void ProcessPendingEvents() override { PressDisconnectMaybe(); }
    void ShowLevels(const LevelSet& shown) override {
        levels = shown;
        ++levelsShown;
    }

    DetectorSession* session = nullptr;
    int levelsShown = 0;

private:
    void PressDisconnectMaybe() {
        if (session && session->Connected() && input_.ConsumeIntegralInRange<int>(0, 63) == 0)
            session->Disconnect();
    }
    FuzzedDataProvider& input_;
};

void CheckLoad(DetectorSession& session, FuzzedWindow& window) {
    const std::string before = EncodeImage(window.levels);
    const int shown = window.levelsShown;
    session.LoadExchange();
    const std::string& reply = session.configData();
    if (window.levelsShown == shown) {
        FUZZ_CHECK(EncodeImage(window.levels) == before);
        return;
    }
    FUZZ_CHECK(reply.size() >= ReplySize && !ReplyMisaligned(reply));
    FUZZ_CHECK(EncodeImage(window.levels) == reply.substr(ReplyLeadSize, ImageSize));
}

void CheckProgram(DetectorSession& session, FuzzedPort& port, FuzzedWindow& window) {
    const std::string image = EncodeImage(window.levels);
    port.sent.clear();
    const int failedBefore = port.failedWrites;
    session.ProgramExchange();
    // "P" not written: the exchange fails and disconnects.
    if (port.sent.empty()) {
        FUZZ_CHECK(port.failedWrites > failedBefore && !session.Connected());
        return;
    }
    // "P", then the image's bytes in order, as many as went out before a failure or the end.
    FUZZ_CHECK(port.sent[0] == 'P');
    const std::string bytes = port.sent.substr(1);
    FUZZ_CHECK(bytes.size() <= ImageSize && image.compare(0, bytes.size(), bytes) == 0);
    if (port.failedWrites > failedBefore && bytes.size() < ImageSize) FUZZ_CHECK(!session.Connected());
    // Every way a Program fails disconnects: one that ends connected sent the whole image.
    if (session.Connected()) FUZZ_CHECK(bytes.size() == ImageSize);
}

void NoSleep(int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    FuzzedPort port(input);
    FuzzedWindow window(input);
    DetectorSession session(port, window);
    session.SetSleeper(NoSleep);
    window.session = &session;

    session.ConnectExchange("COM6");
    for (int step = 0; step < 4 && session.Connected(); ++step) {
        if (input.ConsumeBool()) CheckLoad(session, window);
        else CheckProgram(session, port, window);
    }
    if (!session.Connected()) FUZZ_CHECK(!port.open);
    session.Disconnect();
    FUZZ_CHECK(!port.open);
    return 0;
}
