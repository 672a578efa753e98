// The window tests' rig on Linux: what every window test shares, and a simulated detector on a
// pseudo-terminal to connect to.
#pragma once

#include "detector_sim.h"
#include "window_support.h"

// A simulated detector and the window, with every box answered.
struct WindowOnDetector {
    explicit WindowOnDetector(DetectorSimOptions options = {}, Edition edition = Edition::English)
        : sim(std::move(options)), w(ShownWindow(edition)) {
        sim.Start();
    }

    // Connects as a technician does: the detector's reset button is pressed after the request.
    void Connect() {
        answerer.onBox = [this](const ShownBox& box) {
            if (IsResetRequest(box)) sim.ResetAfter(30ms);
        };
        w->txtCOMPORT->setText(QString::fromStdString(sim.LinePath()));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
    }

    DetectorSim sim;
    BoxAnswerer answerer;
    std::unique_ptr<TfrmMain> w;
};
