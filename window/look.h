// The look the window is designed for: the Fusion style, on which the progress bar shows its
// colour, and an 8-point sans-serif font close to the classic dialog font.
#pragma once

class QApplication;

void ApplyWindowLook(QApplication& application);
