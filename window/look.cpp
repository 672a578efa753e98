#include "look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// The classic dialog font where the system has it. Otherwise an Arial-like sans-serif, whose
// letters run about 3 % wider at 8 points: the labels were laid out for the classic font, so its
// letters are set that much closer.
QFont WindowFont() {
    const QStringList families = QFontDatabase::families();
    for (const char* classic : {"MS Sans Serif", "Microsoft Sans Serif"}) {
        if (families.contains(QString::fromLatin1(classic))) {
            QFont font(QString::fromLatin1(classic));
            font.setPointSize(8);
            return font;
        }
    }
    QFont font;
    for (const char* close : {"Liberation Sans", "Arial", "Arimo", "DejaVu Sans"}) {
        if (families.contains(QString::fromLatin1(close))) {
            font.setFamily(QString::fromLatin1(close));
            break;
        }
    }
    font.setPointSize(8);
#ifndef _WIN32
    // Windows sets glyphs on whole pixels: set closer there, a colon can vanish into the letter
    // before it ("vrijednosti:").
    font.setLetterSpacing(QFont::PercentageSpacing, 97);
#endif
    return font;
}

// Fusion shows a list's focus as a faint line around its current row, which is highlighted
// whether the list has the focus or not, and a slider's as a tinted outline of its handle. Once
// the keyboard has moved the focus (as Fusion's own frames of buttons, boxes and edits), a line in
// the highlight colour around the whole list or slider shows at a glance where the focus is.
class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget)) FrameFocus(*option, *painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_Slider && qobject_cast<const QSlider*>(widget)) FrameFocus(*option, *painter);
    }

private:
    static void FrameFocus(const QStyleOption& option, QPainter& painter) {
        if (!(option.state & State_HasFocus) || !(option.state & State_KeyboardFocusChange)) return;
        painter.save();
        painter.setPen(QPen(option.palette.color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
};

// A list without the keyboard focus draws its selection in the inactive colours, which on
// Windows are the window's own grey: the level the sliders write would all but vanish. The
// selection keeps its active colours.
void KeepSelectionVisibleWithoutFocus(QApplication& application) {
    QPalette palette = application.palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    application.setPalette(palette);
}

}  // namespace

void ApplyWindowLook(QApplication& application) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) application.setStyle(new FocusFrameStyle(fusion));
    KeepSelectionVisibleWithoutFocus(application);
    application.setFont(WindowFont());
}

void WidenInformativeText(QMessageBox& box) {
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 360px; }"));
}
