// What the Windows tests under Wine share: the ports the simulated detectors sit on and the
// image the first one holds, as the test set-up gives them.
#pragma once

#include <string>

inline const std::string DetectorPort = LOOPSET_WINE_DETECTOR_PORT;
inline const std::string SilentPort = LOOPSET_WINE_SILENT_PORT;
inline const std::string PeerPort = LOOPSET_WINE_PEER_PORT;
#ifdef LOOPSET_WINE_HANGUP_PORT
// A detector whose line dies half-way through the image it is programmed with; one use only.
inline const std::string HangupPort = LOOPSET_WINE_HANGUP_PORT;
#endif

inline std::string ImageFromHex(const std::string& hex) {
    std::string image;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        image += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return image;
}

inline const std::string DetectorImage = ImageFromHex(LOOPSET_WINE_DETECTOR_IMAGE);

// The port the window's own tests and the command line's use: they program it.
inline const std::string WindowPort = LOOPSET_WINE_WINDOW_PORT;
