// A sleeper for the exchanges' waits that pulls the simulated detector's line out as soon as the
// detector holds the whole programmed image: after the image's last byte the session waits its
// gap and then sends the read-back's R, which can no longer be written. The simulator's own
// hang-ups come after setup or during the image, never between the image and the read-back.
#pragma once

#include <chrono>
#include <thread>

#include "configuration_image.h"
#include "detector_session.h"
#include "detector_sim.h"

namespace line_lost_after_the_image {

inline DetectorSim* detector = nullptr;
inline int imageGapsSlept = 0;

inline void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    if (!detector || milliseconds != DetectorSession::ImageByteGapMilliseconds) return;
    if (++imageGapsSlept < static_cast<int>(ImageSize)) return;
    for (int i = 0; i < 400 && detector->ImageBytesReceived().size() < ImageSize; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    detector->HangUpNow();
    detector = nullptr;
}

}  // namespace line_lost_after_the_image

// The sleeper to give the session (or the window) that programs `sim` next.
inline DetectorSession::Sleeper LoseTheLineAfterTheImage(DetectorSim& sim) {
    line_lost_after_the_image::detector = &sim;
    line_lost_after_the_image::imageGapsSlept = 0;
    return line_lost_after_the_image::Sleep;
}
