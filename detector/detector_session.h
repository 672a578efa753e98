// The three exchanges with the detector (connect, load, program) and Disconnect, run on the
// user-interface thread against a port and the window's effects.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "commu.h"
#include "exchange_failures.h"
#include "port.h"
#include "window_effects.h"

class DetectorSession {
public:
    DetectorSession(Port& port, WindowEffects& window);

    // Opens the port, asks the user to reset the detector, waits for "?" and then "SETUP>".
    void ConnectExchange(const std::string& portName);
    // Sends "R", waits for the image and "END>", and shows the decoded levels; true when it
    // showed them.
    bool LoadExchange();
    // Encodes the levels, sends "P", waits for "PROG(36)>", then sends the 36 image bytes; true
    // when every byte went out and the line is still connected. `earlierImageKept`: what the
    // detector held before is kept in the history, which a failure's advice then says.
    bool ProgramExchange(bool earlierImageKept = false);

    enum class ImageRead {
        Read,        // `image` and `lead` hold what the detector sent
        NoReply,     // nothing, or too little, arrived in time
        Misaligned,  // the closing prompt stood elsewhere than right after the image
        NotSent,     // "R" could not be written
        PortClosed,  // the port was closed under the wait
    };
    // Reads the detector's image as Load does, but shows no message and changes no level: for
    // the look before programming, the read-back after it, and comparing. The bar counts as it
    // does for Load; Load and Program are enabled again afterwards while connected.
    ImageRead ReadImage(std::string& image, std::string& lead);
    // Closes the port (failures ignored) and returns the window to its disconnected state.
    void Disconnect();

    bool Connected() const { return comHandle_ != InvalidCommHandle; }
    // The bytes of the image the last Program sent (36 when all went out).
    std::size_t ImageBytesSent() const { return imageBytesSent_; }
    // Told of a failure of the running exchange just before its box is shown, so that what the
    // exchange did by then can be kept first (a closed lid or a flat battery then loses nothing).
    using FailureWitness = std::function<void(const ExchangeFailure&)>;
    void SetFailureWitness(FailureWitness witness) { witness_ = std::move(witness); }
    // For the serial unit's own box, which its reporter shows from inside a write: the reporter
    // tells the session first.
    void FailureAboutToShow() const;
    // What made the last exchange or image read fail, in particular; nothing when it ended well
    // (or was stopped by a Disconnect).
    const std::optional<ExchangeFailure>& LastFailure() const { return lastFailure_; }
    // What the session was doing when the serial unit reports a failure of its own from inside
    // a write (its box for a failed image byte): for the words under that box.
    ExchangeFailure FailureInProgress() const;
    // How the waits sleep (10 ms between reads, 5 ms between image bytes); a fuzzer that plays
    // the detector shortens them.
    using Sleeper = void (*)(int milliseconds);
    void SetSleeper(Sleeper sleeper) { sleep_ = sleeper; }
    CommHandle comHandle() const { return comHandle_; }
    const std::string& configData() const { return configData_; }

    static constexpr int PollIntervalMilliseconds = 10;
    static constexpr int MaxPollCount = 500;  // a wait ends when its counter exceeds this
    static constexpr int ImageByteGapMilliseconds = 5;

private:
    enum class Wait { PromptArrived, TimedOut, PortClosed };

    // Reads every 10 ms until the prompt stands in what arrived (searched from `searchFrom`),
    // or until 501 reads brought nothing, or until the port was closed under the wait.
    Wait PollForPrompt(std::string& received, const std::string& prompt, std::size_t searchFrom,
                       unsigned long connection);
    // Throws away what waits on the port.
    void Flush();
    // False once the port this exchange started on was closed (or replaced) meanwhile.
    bool StillOpen(unsigned long connection) const {
        return connection == connection_ && Connected();
    }
    // The failure as the session sees it now, with what arrived in the wait that failed.
    ExchangeFailure Describe(FailureReason reason, const std::string& received = {}) const;
    // Notes the failure, shows it and disconnects, unless the port was already closed under the
    // exchange.
    void Fail(FailureReason reason, const std::string& received, unsigned long connection);
    void SetLoadAndProgramEnabled(bool enabled);
    // Throws away what waits and sends Load's or Program's command letter; false (after the
    // failure message and Disconnect) when it could not be written.
    bool SendCommand(const char* command, FailureReason ifNotSent, unsigned long connection);
    // Load and Program are disabled while the bar counts the image's 36 bytes.
    void StartImageWait();

    Port& port_;
    WindowEffects& window_;
    CommHandle comHandle_ = InvalidCommHandle;
    std::string portName_;
    std::string configData_;
    std::optional<ExchangeFailure> lastFailure_;
    // While Program sends the image: how many of its bytes went out.
    bool writingImage_ = false;
    std::size_t imageBytesSent_ = 0;
    bool earlierImageKept_ = false;
    unsigned long connection_ = 0;  // counts opens and closes
    Sleeper sleep_;
    FailureWitness witness_;
};
