/*
 * Plays the detector's part as a state machine fed one byte at a time. After a reset it waits for
 * "S", which opens setup; there "R" sends the image, and "P" takes the next 36 bytes as a new
 * image and then returns to setup. Answers are handed back as pieces and nothing is sent from
 * here, so the caller owns the line and its timing.
 */
#include "detector_dialogue.h"

#include <stdexcept>

#include "configuration_image.h"

namespace {

const std::string ProgramPrompt = "PROG(" + std::to_string(ImageSize) + ")>";

// A stored byte one off from the one programmed, never a zero byte.
char OneOff(char byte) {
    // 255 steps down to 254, because adding one would wrap to zero.
    const auto value = static_cast<unsigned char>(byte);
    return static_cast<char>(value == 255 ? 254 : value + 1);
}

}  // namespace

std::string FactoryImage() { return EncodeImage(PresetLevels()); }

std::string DetectorDialogue::Answer::Text() const {
    std::string text;
    for (const Piece& piece : pieces) text += piece.bytes;
    return text;
}

DetectorDialogue::DetectorDialogue(DetectorBehaviour behaviour) : behaviour_(std::move(behaviour)) {
    SetImage(behaviour_.image.empty() ? FactoryImage() : behaviour_.image);
}

void DetectorDialogue::SetImage(const std::string& image) {
    if (image.size() != ImageSize) throw std::invalid_argument("the image must have 36 bytes");
    image_ = image;
}

DetectorDialogue::Answer DetectorDialogue::Reset() {
    // The state changes even when the detector is silent, and the stored image survives.
    state_ = State::AwaitingSetup;
    taking_.clear();
    Answer answer{Step::Reset, {}};
    if (!behaviour_.silent) answer.pieces.push_back({behaviour_.startupText, true});
    return answer;
}

DetectorDialogue::Answer DetectorDialogue::Take(unsigned char byte) {
    // The state decides first: during a transfer the byte 'R' is image data, not a command.
    return state_ == State::TakingImage ? TakeImageByte(byte) : Command(byte);
}

DetectorDialogue::Answer DetectorDialogue::Command(unsigned char byte) {
    const Answer ignored{Step::Ignored, {}};
    if (behaviour_.silent || state_ == State::Running) return ignored;
    if (behaviour_.ignoredCommands.find(static_cast<char>(byte)) != std::string::npos) return ignored;
    if (byte == 'S') {
        state_ = State::Setup;
        return {Step::SetupMode, {{"SETUP>", true}}};
    }
    if (state_ != State::Setup) return ignored;
    if (byte == 'R') return ImageReply();
    if (byte == 'P') {
        state_ = State::TakingImage;
        taking_.clear();
        return {Step::ProgramStarted, {{ProgramPrompt, true}}};
    }
    return ignored;
}

DetectorDialogue::Answer DetectorDialogue::ImageReply() const {
    // With the default lead this is 5 + 18 = 23 characters, and no closing prompt follows,
    // whatever sendsReplyEnd says.
    if (behaviour_.cutsReplyShort)
        return {Step::ImageSent, {{behaviour_.replyLead, false}, {image_.substr(0, ImageSize / 2), false}}};
    Answer answer{Step::ImageSent, {{behaviour_.replyLead, false}, {image_, false}}};
    if (behaviour_.sendsReplyEnd) answer.pieces.push_back({ReplyEnd, true});
    return answer;
}

DetectorDialogue::Answer DetectorDialogue::TakeImageByte(unsigned char byte) {
    taking_ += static_cast<char>(byte);
    if (taking_.size() < ImageSize) return {Step::ImageByte, {}};
    const int corrupted = behaviour_.corruptedImageByte;
    if (corrupted >= 0 && corrupted < static_cast<int>(ImageSize))
        taking_[static_cast<std::size_t>(corrupted)] = OneOff(taking_[static_cast<std::size_t>(corrupted)]);
    // The old image stays in force until the 36th byte, so a reset halfway through a transfer
    // leaves it intact.
    image_ = taking_;
    taking_.clear();
    state_ = State::Setup;
    return {Step::ImageStored, {}};
}
