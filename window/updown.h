// A pair of small arrow buttons bound to an edit whose text is a number: each arrow steps the
// number by one within a range, without wrapping, and so do the up and down keys in the edit.
// Reached with Tab, it steps with the up and down keys itself, and a focus frame around its
// arrows shows it.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* edit);
    void setRange(int minimum, int maximum);
    void setPosition(int position);
    int position() const { return position_; }

public slots:
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void step(int direction);
    // Steps for the up and down arrow keys; false for any other key.
    bool stepForKey(int key);
    // The arrows fill the widget, inside the focus frame while it has the focus.
    void placeArrows();

    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* buddy_ = nullptr;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};
