/*
 * Turns the 36-byte image of a configuration into a LevelSet and back, a text entry such as
 * <80><75> into bytes, and a timer value into seconds and then into text, and compares each result
 * with known values. A reply carries five characters in front of the image, and encoding the
 * levels decoded from it has to give the same 36 bytes again. That holds even for an active level
 * outside 1 to 8, which is carried beside the levels instead of as an index. The tests share a
 * byte helper and the preset image, and none depends on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "configuration_image.h"
#include "level_entry.h"
#include "presence_duration.h"

namespace {

// Appends character by character, so a 0 in the list becomes a byte of the string instead of
// ending it, and 200 keeps its bit pattern where char is signed.
std::string Bytes(const std::vector<int>& values) {
    std::string bytes;
    for (const int value : values) bytes += static_cast<char>(value);
    return bytes;
}

// Byte 0 is the active level counted from 1. Bytes 1 to 16 are four filtering entries of four
// values, 17 to 32 eight sensitivity entries of two, and 33 to 35 three ppc entries of one.
const std::string PresetImage = Bytes({8,   80,  75,  8,   4,   60, 55, 9,  4,  45, 40, 11,
                                       6,   30,  25,  15,  8,   200, 150, 150, 100, 100, 64, 64,
                                       32,  32,  16,  16,  8,   8,  4,  4,  2,  50, 150, 255});

TEST(ConfigurationImage, PresetLevelsEncodeToTheFactoryBytes) {
    EXPECT_EQ(EncodeImage(PresetLevels()), PresetImage);
}

TEST(ConfigurationImage, DecodeSkipsLeadAndIgnoresTrailerThenEncodesTheSameBytes) {
    std::string image;
    // 37 is odd, so bytes 1 to 35 all differ (48, 85, 122 and so on modulo 256) and two swapped
    // bytes would show. Byte 0 is 3, a valid level that becomes index 2.
    for (int i = 0; i < 36; ++i) image += static_cast<char>(i == 0 ? 3 : (i * 37 + 11) % 256);
    LevelSet levels = PresetLevels();
    // The lead has the characters of the prompts in it, yet it is skipped for its length of five
    // and not for what it says.
    ASSERT_TRUE(DecodeReply("x?END" + image + "END>trailing", levels));
    EXPECT_EQ(levels.activeIndex, 2);
    EXPECT_EQ(EncodeImage(levels), image);
}

TEST(ConfigurationImage, DecodeFillsEntriesInTheirTextForm) {
    LevelSet levels;
    ASSERT_TRUE(DecodeReply("12345" + PresetImage, levels));
    EXPECT_EQ(levels.activeIndex, 7);
    EXPECT_EQ(levels.filtering[0], "<80><75><8><4>");
    EXPECT_EQ(levels.filtering[3], "<30><25><15><8>");
    EXPECT_EQ(levels.sensitivity[0], "<200><150>");
    EXPECT_EQ(levels.sensitivity[7], "<4><2>");
    EXPECT_EQ(levels.ppc[2], "<255>");
}

TEST(ConfigurationImage, ShortRepliesChangeNothing) {
    // An active level of 3 in the reply: a reply decoded after all would select index 2.
    std::string image = PresetImage;
    image[0] = 3;
    const std::string reply = "12345" + image;
    // A reply needs 5 + 36 = 41 characters, so 40 is one short. At 6 the level byte has arrived
    // already and still must not be used.
    for (const std::size_t length : {0u, 1u, 5u, 6u, 40u}) {
        LevelSet levels = PresetLevels();
        levels.sensitivity[2] = "<1><2>";
        EXPECT_FALSE(DecodeReply(reply.substr(0, length), levels)) << length;
        EXPECT_EQ(levels.sensitivity[2], "<1><2>") << length;
        EXPECT_EQ(levels.activeIndex, 7) << length;
    }
}

TEST(ConfigurationImage, ZeroBytesInTheImageArePartOfIt) {
    std::string image = PresetImage;
    // Offset 20 is 17 + 2 * 1 + 1, the second value of sensitivity[1]. Decoding through a C string
    // would end here.
    image[20] = '\0';
    LevelSet levels;
    ASSERT_TRUE(DecodeReply("abcde" + image, levels));
    EXPECT_EQ(levels.sensitivity[1], "<150><0>");
    EXPECT_EQ(EncodeImage(levels), image);
}

TEST(ConfigurationImage, ActiveLevelOutsideOneToEightGoesBackAsReceived) {
    for (const int received : {0, 9, 200, 255}) {
        std::string image = PresetImage;
        image[0] = static_cast<char>(received);
        LevelSet levels = PresetLevels();
        ASSERT_TRUE(DecodeReply("abcde" + image, levels));
        EXPECT_EQ(levels.activeIndex, -1) << received;
        // Where char is signed, 200 would read as -56 without the cast.
        EXPECT_EQ(static_cast<unsigned char>(EncodeImage(levels)[0]), received);

        // Picking a level in the box replaces what was received.
        levels.keptActiveLevel.reset();
        levels.activeIndex = 4;
        // The byte counts from 1 and the index from 0, so index 4 goes out as 5.
        EXPECT_EQ(EncodeImage(levels)[0], 5);
    }
    LevelSet levels = PresetLevels();
    levels.keptActiveLevel = 77;
    ASSERT_TRUE(DecodeReply("abcde" + PresetImage, levels));
    EXPECT_FALSE(levels.keptActiveLevel.has_value()) << "a valid level clears a kept one";
}

TEST(LevelEntry, ReadsNumbersAndCutsBytesToEightBits) {
    // 300 is 256 + 44, so 44 is what remains in eight bits. EntryNumbers keeps the full 300.
    EXPECT_EQ(EntryToBytes("<300>"), std::string(1, static_cast<char>(44)));
    EXPECT_EQ(EntryNumbers("<300><20>"), (std::vector<int>{300, 20}));
    EXPECT_EQ(EntryToBytes("<80><75><8><4>"), Bytes({80, 75, 8, 4}));
    EXPECT_EQ(EntryNumbers("<1><2>tail"), (std::vector<int>{1, 2}));
    EXPECT_EQ(EntryNumbers("no fields"), std::vector<int>{});
    EXPECT_EQ(MakeEntry({100, 64}), "<100><64>");
}

TEST(LevelEntry, MalformedFieldsRaiseTheConversionError) {
    // An empty field is an error, although text without any field gives an empty list. In "<1>>"
    // the second ">" closes a field with nothing in it, and 99999999999 is beyond a 32-bit int.
    const struct {
        const char* entry;
        const char* message;
    } cases[] = {
        {"<abc>", "'abc' is not a valid integer value"},
        {"<1><>", "'' is not a valid integer value"},
        {"<1>>", "'' is not a valid integer value"},
        {"< 5>", "' 5' is not a valid integer value"},
        {"<99999999999>", "'99999999999' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        try {
            EntryToBytes(c.entry);
            ADD_FAILURE() << c.entry << " was accepted";
        } catch (const EntryConversionError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.entry;
        }
    }
}

TEST(PresenceDuration, MatchesTheFloatingPointFormulaForEveryTimerValue) {
    for (int p = 1; p <= 255; ++p) {
        // The formula equals (p + 2) * 13.005. Timer 198 is the delicate one: 200 * 13.005 is
        // exactly 2601, where a rounding error just below would make floor give 2600.
        const int expected = static_cast<int>(std::floor((p * 255.0 + 510.0) * 0.017 * 3.0));
        EXPECT_EQ(PresenceDuration(p), expected) << p;
    }
}

TEST(PresenceDuration, ShowsAsHoursMinutesSeconds) {
    const struct {
        int timer;
        int seconds;
        const char* text;
    } cases[] = {
        {1, 39, "0:0:39"},    {50, 676, "0:11:16"},  {150, 1976, "0:32:56"},
        {197, 2587, "0:43:7"}, {198, 2601, "0:43:21"}, {255, 3342, "0:55:42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PresenceDuration(c.timer), c.seconds) << c.timer;
        // Minutes and seconds are not padded with zeros: 2587 is 43 * 60 + 7 and reads 0:43:7.
        EXPECT_EQ(SecondsToHMS(c.seconds), c.text) << c.timer;
    }
    EXPECT_EQ(SecondsToHMS(3600), "1:0:0");
    EXPECT_EQ(SecondsToHMS(0), "0:0:0");
    EXPECT_EQ(SecondsToHMS(3661), "1:1:1");
}

}  // namespace
