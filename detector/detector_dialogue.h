// The detector's side of the setup dialogue, without a line or a clock: what a detector sends
// when it resets and when it takes each byte, and the image it holds. The simulated detector on
// a pseudo-terminal and the practice detector inside the program both run it, each on a line of
// its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How the detector behaves; every field may change between bytes.
struct DetectorBehaviour {
    // 36 bytes; the preset levels with active level 8 when left empty.
    std::string image;
    std::string startupText = "\r\nInductive loop detector\r\nFirmware 1.0\r\nEnter setup?";
    std::string replyLead = "CFG: ";  // the 5 characters before the image
    bool sendsReplyEnd = true;        // "END>" after the image
    bool silent = false;              // answers nothing, not even after a reset
    std::string ignoredCommands;      // commands it takes but does not answer
    int corruptedImageByte = -1;      // stores this byte of a programmed image one off
    bool cutsReplyShort = false;      // the reply to "R" stops after the lead and half the image
};

class DetectorDialogue {
public:
    enum class Step {
        Ignored,         // a byte it does not answer (before a reset, silent, or told to ignore)
        Reset,           // it restarted: the start-up text, ending in "?"
        SetupMode,       // "S": SETUP>
        ImageSent,       // "R": the lead, the image and END>
        ProgramStarted,  // "P": PROG(36)>; the next 36 bytes are an image
        ImageByte,       // one byte of an image being programmed
        ImageStored,     // the last byte of an image: the image is stored
    };
    // What it sends, piece by piece: a line may pace, split or garble the prompts.
    struct Piece {
        std::string bytes;
        bool prompt = false;  // a prompt (start-up text, SETUP>, PROG(36)>, END>), not data
    };
    struct Answer {
        Step step = Step::Ignored;
        std::vector<Piece> pieces;
        std::string Text() const;  // every piece, in order
    };

    explicit DetectorDialogue(DetectorBehaviour behaviour = {});

    // The reset button: the detector restarts and waits for "S"; an image half taken is dropped.
    Answer Reset();
    // One byte from the line.
    Answer Take(unsigned char byte);

    const std::string& Image() const { return image_; }
    void SetImage(const std::string& image);
    // Bytes of the image being programmed taken so far; 0 outside a transfer.
    std::size_t ImageBytesTaken() const { return taking_.size(); }
    bool TakingImage() const { return state_ == State::TakingImage; }
    DetectorBehaviour& Behaviour() { return behaviour_; }
    const DetectorBehaviour& Behaviour() const { return behaviour_; }

private:
    enum class State { Running, AwaitingSetup, Setup, TakingImage };

    Answer Command(unsigned char byte);
    Answer ImageReply() const;
    Answer TakeImageByte(unsigned char byte);

    DetectorBehaviour behaviour_;
    State state_ = State::Running;
    std::string image_;
    std::string taking_;
};

// The image of the preset levels with active level 8, as a detector fresh from the factory.
std::string FactoryImage();
