/*
 * Steps the number in a line edit from the arrow buttons, from the up and down keys in the edit,
 * and from the same keys on the widget itself. All three end in step(), which reads the edit, and
 * setPosition(), which clamps, stores and writes the text back. The edit is borrowed, and an event
 * filter on it catches its keys.
 */
#include "updown.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    for (QToolButton* arrow : {up_, down_}) {
        // A click on an arrow leaves the focus where it was, and Tab does not stop at either
        // button.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        arrow->setIconSize(QSize(7, 7));
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

// The edit must stay alive while it is bound, since the pointer is used without a check that it
// still exists; a null `edit` unbinds it.
void UpDown::setBuddy(QLineEdit* edit) {
    if (buddy_) buddy_->removeEventFilter(this);
    buddy_ = edit;
    if (buddy_) buddy_->installEventFilter(this);
}

// `minimum` must not exceed `maximum`, which std::clamp requires. The position is clamped anew and
// written to the edit, replacing what was typed there.
void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    setPosition(position_);
}

void UpDown::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    if (buddy_) buddy_->setText(QString::number(position_));
}

void UpDown::step(int direction) {
    // The edit may have been typed into since the last step: step from what it shows.
    bool isNumber = false;
    const int shown = buddy_ ? buddy_->text().toInt(&isNumber) : position_;
    // Text that is empty, no number or too large for an int steps from the last position. With the
    // range 0 to 100, a typed 250 counts as 100, so down gives 99 and up stays at 100.
    const int from = isNumber ? std::clamp(shown, minimum_, maximum_) : position_;
    setPosition(from + direction);
}

bool UpDown::stepForKey(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    step(key == Qt::Key_Up ? +1 : -1);
    return true;
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the key from the edit. While this widget is disabled the edit gets its
    // keys as usual.
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled() &&
        stepForKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    if (!stepForKey(event->key())) QWidget::keyPressEvent(event);
}

void UpDown::resizeEvent(QResizeEvent*) { placeArrows(); }

void UpDown::focusInEvent(QFocusEvent* event) {
    placeArrows();
    QWidget::focusInEvent(event);
}

void UpDown::focusOutEvent(QFocusEvent* event) {
    placeArrows();
    QWidget::focusOutEvent(event);
}

void UpDown::placeArrows() {
    // Room for the frame only when the style draws one: it shows the focus after a Tab.
    const int frame = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange) ? 2 : 0;
    const QRect inside = rect().adjusted(frame, frame, -frame, -frame);
    // The lower arrow takes the odd pixel: a height of 21 without a frame gives 10 and 11.
    const int upper = inside.height() / 2;
    up_->setGeometry(inside.left(), inside.top(), inside.width(), upper);
    down_->setGeometry(inside.left(), inside.top() + upper, inside.width(), inside.height() - upper);
    update();
}

void UpDown::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    // This also takes over whether the window's focus was moved by keyboard, by which a style can
    // decide to draw the frame.
    frame.initFrom(this);
    frame.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}
