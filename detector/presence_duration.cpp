#include "presence_duration.h"

int PresenceDuration(int timerValue) {
    // (P x 255 + 510) x 0.017 x 3 = (P + 2) x 13.005 = (P + 2) x 2601 / 200, exactly in integers.
    return (timerValue + 2) * 2601 / 200;
}

std::string SecondsToHMS(int seconds) {
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 - hours * 60;
    const int rest = seconds - (hours * 3600 + minutes * 60);
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(rest);
}
