// How long a presence lasts before the detector cancels it, for a cancellation timer value.
#pragma once

#include <string>

// Seconds for a timer value P from 1 to 255: floor((P x 255 + 510) x 0.017 x 3).
int PresenceDuration(int timerValue);

// "h:m:s", each in decimal without leading zeros (676 gives "0:11:16").
std::string SecondsToHMS(int seconds);
