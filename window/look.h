// The look the window is designed for: the Fusion style, on which the progress bar shows its
// colour, with a frame around a list or a slider that has the focus, a list's selection as
// plain without the focus as with it, and an 8-point sans-serif font close to the classic
// dialog font.
#pragma once

class QApplication;
class QMessageBox;

void ApplyWindowLook(QApplication& application);

// Wide enough for a port's line, the usermod command or a file's fault on one line each.
void WidenInformativeText(QMessageBox& box);
