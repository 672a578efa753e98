#include "report_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTextTable>

#include <algorithm>

namespace {

constexpr int Resolution = 300;                             // dots per inch of the layout
const QMarginsF PageMargins(20, 12, 20, 12);                // millimetres: inside what printers reach
constexpr qreal HeaderPoints = 8.5;
const QColor RuleColour(110, 110, 110);
const QColor HeadingShade(232, 232, 232);
const QColor GridColour(175, 175, 175);

QString Text(const char* source) { return QCoreApplication::translate("Report", source); }

// Lengths in the document are in pixels of a 96 dpi screen, scaled to the device.
qreal Points(qreal points) { return points * 96.0 / 72.0; }

// `text` laid out in lines of `width`, broken between words where it can and inside a word
// longer than a line: a long name is shown whole, never cut off at the page's edge.
std::unique_ptr<QTextLayout> WrappedText(const QString& text, const QFont& font, QPaintDevice* device, qreal width) {
    auto layout = std::make_unique<QTextLayout>(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    return layout;
}

// The fields joined by " · " in lines of `width`, broken only between fields (a line then ends
// with its " ·"): a field is never split unless it is longer than a line by itself.
QStringList FieldLines(const QStringList& fields, const QFontMetricsF& metrics, qreal width) {
    const QString separator = QStringLiteral("  ·  ");
    QStringList lines;
    for (const QString& field : fields) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + separator + field) <= width) {
            lines.back() += separator + field;
            continue;
        }
        if (!lines.isEmpty()) lines.back() += separator.trimmed().prepend(QStringLiteral("  "));
        lines.append(field);
    }
    return lines;
}

// The header and footer of each page, in the margins' band of the page's paintable area: the
// header's lines are as many as its long names need, the footer is one line.
class PageFrame {
public:
    PageFrame(QPainter& painter, const PageHeading& heading, const QRectF& page)
        : painter_(painter), heading_(heading), page_(page), titleFont_(ReportFont(HeaderPoints + 2.5)) {
        titleFont_.setBold(true);
        if (heading.practice) practiceMark_ = Text("PRACTICE");
        const qreal titleWidth = practiceMark_.isEmpty() ? page.width() : page.width() - MarkWidth() - LineHeight();
        header_.push_back(WrappedText(heading.title, titleFont_, Device(), titleWidth));
        const QFont font = ReportFont(HeaderPoints);
        for (const QString& line : FieldLines(heading.fields, QFontMetricsF(font, Device()), page.width()))
            header_.push_back(WrappedText(line, font, Device(), page.width()));
    }

    qreal HeaderHeight() const { return HeaderTextHeight() + LineHeight() * 0.9; }
    qreal FooterHeight() const { return LineHeight() * 1.8; }

    void Draw(int number, int count) {
        painter_.save();
        painter_.setPen(Qt::black);
        qreal top = page_.top();
        for (const auto& line : header_) {
            line->draw(&painter_, QPointF(page_.left(), top));
            top += line->boundingRect().height();
        }
        DrawPracticeMark();
        const qreal line = LineHeight();
        painter_.setPen(QPen(RuleColour, 0));
        painter_.drawLine(QPointF(page_.left(), top + line * 0.3), QPointF(page_.right(), top + line * 0.3));

        const qreal footerTop = page_.bottom() - FooterHeight();
        painter_.drawLine(QPointF(page_.left(), footerTop + line * 0.3), QPointF(page_.right(), footerTop + line * 0.3));
        painter_.setPen(Qt::black);
        const QFont font = ReportFont(HeaderPoints);
        painter_.setFont(font);
        const QRectF footer(page_.left(), footerTop + line * 0.6, page_.width(), line);
        // The page's number whole at the right; the footer's name in the room left, shortened in
        // the middle when it is longer (a port under /dev/serial/by-id makes a long one).
        const QString pageText = Text("page %1 of %2").arg(number).arg(count);
        const QFontMetricsF metrics(font, Device());
        const qreal room = footer.width() - metrics.horizontalAdvance(pageText) - line * 1.5;
        painter_.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(heading_.footer, Qt::ElideMiddle, room));
        painter_.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, pageText);
        painter_.restore();
    }

private:
    QPaintDevice* Device() const { return painter_.device(); }
    qreal LineHeight() const { return QFontMetricsF(ReportFont(HeaderPoints), Device()).height(); }
    qreal MarkWidth() const {
        return QFontMetricsF(titleFont_, Device()).horizontalAdvance(practiceMark_) + LineHeight();
    }

    // The practice mark at the title's right, framed as a stamp: no page of a practice sheet can
    // be filed as a real detector's.
    void DrawPracticeMark() {
        if (practiceMark_.isEmpty()) return;
        const QFontMetricsF metrics(titleFont_, Device());
        const QRectF mark(page_.right() - MarkWidth(), page_.top(), MarkWidth(), metrics.height());
        painter_.save();
        painter_.setPen(QPen(Qt::black, LineHeight() * 0.08));
        painter_.drawRect(mark);
        painter_.setFont(titleFont_);
        painter_.drawText(mark, Qt::AlignCenter, practiceMark_);
        painter_.restore();
    }
    qreal HeaderTextHeight() const {
        qreal height = 0;
        for (const auto& line : header_) height += line->boundingRect().height();
        return height;
    }

    QPainter& painter_;
    const PageHeading& heading_;
    QRectF page_;
    QFont titleFont_;
    QString practiceMark_;  // empty when the sheet is not of practice
    std::vector<std::unique_ptr<QTextLayout>> header_;  // the title, then the fields
};

}  // namespace

QFont ReportFont(qreal points) {
    QFont font;
    const QStringList families = QFontDatabase::families();
    // Windows' own sans-serif first where it is the system's; on Linux its metric twin.
#ifdef _WIN32
    for (const char* family : {"Arial", "Liberation Sans", "Arimo", "DejaVu Sans"}) {
#else
    for (const char* family : {"Liberation Sans", "Arial", "Arimo", "DejaVu Sans"}) {
#endif
        if (families.contains(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    font.setPointSizeF(points);
    return font;
}

void ReportBody::Heading(const QString& text, bool newPage) {
    QTextBlockFormat block;
    block.setTopMargin(Points(9));
    block.setBottomMargin(Points(2));
    block.setPageBreakPolicy(newPage ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    QTextCharFormat character;
    character.setFontWeight(QFont::Bold);
    character.setFontPointSize(BodyPoints + 2);
    NewBlock(block, character);
    cursor_.insertText(text);
}

void ReportBody::Paragraph(const QString& text) {
    QTextBlockFormat block;
    block.setBottomMargin(Points(3));
    QTextCharFormat character;
    character.setFontPointSize(BodyPoints - 0.5);
    NewBlock(block, character);
    cursor_.insertText(text);
}

QTextTable* ReportBody::Table(const QStringList& headings, const std::vector<QStringList>& rows,
                              const std::vector<qreal>& widths, const std::vector<int>& boldRows, bool newPage) {
    NewBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderBrush(QBrush(GridColour));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(1.5);
    format.setCellSpacing(0);
    format.setTopMargin(Points(2));
    format.setBottomMargin(Points(4));
    format.setHeaderRowCount(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    if (newPage) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QList<QTextLength> columns;
    for (const qreal width : widths) columns.append(QTextLength(QTextLength::PercentageLength, width));
    format.setColumnWidthConstraints(columns);
    QTextTable* table = cursor_.insertTable(static_cast<int>(rows.size()) + 1, static_cast<int>(headings.size()), format);
    for (int column = 0; column < headings.size(); ++column) {
        QTextTableCell cell = table->cellAt(0, column);
        QTextCharFormat shaded = cell.format();
        shaded.setBackground(HeadingShade);
        cell.setFormat(shaded);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cell.firstCursorPosition().insertText(headings[column], bold);
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        QTextCharFormat character;
        if (std::find(boldRows.begin(), boldRows.end(), static_cast<int>(row)) != boldRows.end())
            character.setFontWeight(QFont::Bold);
        for (int column = 0; column < rows[row].size(); ++column)
            table->cellAt(static_cast<int>(row) + 1, column).firstCursorPosition().insertText(rows[row][column], character);
    }
    EndTable();
    return table;
}

void ReportBody::Facts(const std::vector<std::pair<QString, QString>>& facts) {
    QTextTableFormat format;
    format.setBorder(0);
    format.setBottomMargin(Points(4));
    format.setCellPadding(1);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 27), QTextLength(QTextLength::PercentageLength, 73)});
    QTextTable* table = cursor_.insertTable(static_cast<int>(facts.size()), 2, format);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (std::size_t row = 0; row < facts.size(); ++row) {
        table->cellAt(static_cast<int>(row), 0).firstCursorPosition().insertText(facts[row].first, bold);
        table->cellAt(static_cast<int>(row), 1).firstCursorPosition().insertText(facts[row].second);
    }
    EndTable();
}

void ReportBody::Lines(const std::vector<std::pair<QString, QString>>& labelled, const std::vector<qreal>& widths) {
    NewBlock(QTextBlockFormat(), QTextCharFormat());
    constexpr qreal Gap = 3;  // percent, between two lines
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setTopMargin(Points(2));
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> columns;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) columns.append(QTextLength(QTextLength::PercentageLength, Gap));
        columns.append(QTextLength(QTextLength::PercentageLength, widths[i]));
    }
    format.setColumnWidthConstraints(columns);
    QTextTable* table = cursor_.insertTable(2, static_cast<int>(columns.size()), format);
    QTextCharFormat label;
    label.setFontPointSize(BodyPoints - 1.5);
    label.setForeground(RuleColour);
    for (std::size_t i = 0; i < labelled.size(); ++i) {
        const int column = static_cast<int>(i) * 2;
        QTextTableCell line = table->cellAt(0, column);
        QTextTableCellFormat lineFormat = line.format().toTableCellFormat();
        lineFormat.setTopPadding(Points(12));  // room to write by hand
        lineFormat.setBottomPadding(Points(1));
        lineFormat.setVerticalAlignment(QTextCharFormat::AlignBottom);
        lineFormat.setBottomBorder(1);
        lineFormat.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        lineFormat.setBottomBorderBrush(QBrush(Qt::black));
        line.setFormat(lineFormat);
        line.firstCursorPosition().insertText(labelled[i].second);
        QTextTableCell below = table->cellAt(1, column);
        QTextTableCellFormat belowFormat = below.format().toTableCellFormat();
        belowFormat.setTopPadding(Points(1));
        below.setFormat(belowFormat);
        below.firstCursorPosition().insertText(labelled[i].first, label);
    }
    EndTable();
}

void ReportBody::NewBlock(const QTextBlockFormat& block, const QTextCharFormat& character) {
    if (emptyBlock_) {
        cursor_.setBlockFormat(block);
        cursor_.setBlockCharFormat(character);
        cursor_.setCharFormat(character);
        emptyBlock_ = false;
    } else {
        cursor_.insertBlock(block, character);
    }
}

// A table is always followed by a block of its own: what comes next is written in it, not under
// an empty line.
void ReportBody::EndTable() {
    cursor_.movePosition(QTextCursor::End);
    emptyBlock_ = true;
}

namespace {

constexpr qreal LongPage = 1e7;  // higher than any body, in the document's units

// The height of each of a laid-out table's rows, the heading row first, as `document` placed them.
std::vector<qreal> RowHeights(QTextDocument& document, QTextTable& table) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const auto top = [&](int row) { return layout->blockBoundingRect(table.cellAt(row, 0).firstCursorPosition().block()).top(); };
    const auto contentBottom = [&](int row) {
        qreal bottom = 0;
        for (int column = 0; column < table.columns(); ++column)
            bottom = std::max(bottom, layout->blockBoundingRect(table.cellAt(row, column).lastCursorPosition().block()).bottom());
        return bottom;
    };
    // From the text of one row to the next: the padding and the rule between them.
    const qreal between = table.rows() > 1 ? top(1) - contentBottom(0) : 0;
    std::vector<qreal> heights;
    for (int row = 0; row < table.rows(); ++row) heights.push_back(contentBottom(row) + between - top(row));
    return heights;
}

// The first row (from 0, after the heading) of each page's part of a table that begins `start`
// below the first page's top, with the heading row on every page: as many whole rows as fit.
std::vector<std::size_t> PageStarts(const std::vector<qreal>& heights, qreal start, qreal lead, qreal tail, qreal pageHeight) {
    std::vector<std::size_t> starts = {0};
    qreal used = start + lead + heights[0];
    for (std::size_t row = 1; row < heights.size(); ++row) {
        const bool first = row - 1 == starts.back();
        // A row taller than a page goes on one of its own, and is cut where it must be.
        if (!first && used + heights[row] + tail > pageHeight) {
            starts.push_back(row - 1);
            used = lead + heights[0];
        }
        used += heights[row];
    }
    return starts;
}

template <typename T>
std::vector<T> Part(const std::vector<T>& all, std::size_t from, std::size_t to) {
    return std::vector<T>(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to));
}

std::unique_ptr<QTextDocument> NewDocumentBreakingLongWords();

}  // namespace

std::unique_ptr<QTextDocument> BodyEndingInTable(QPdfWriter& writer, const QSizeF& pageSize,
                                                 const std::function<void(ReportBody&)>& writeBefore,
                                                 const TableOfRows& table) {
    // Written once on a page as long as all of it, where no row is cut, to measure the rows.
    auto measured = NewDocumentBreakingLongWords();
    ReportBody whole(*measured);
    writeBefore(whole);
    QTextTable* measuredTable = whole.Table(table.headings, table.rows, table.widths, table.boldRows);
    LayOutBody(*measured, writer, QSizeF(pageSize.width(), LongPage));
    const QRectF frame = measured->documentLayout()->frameBoundingRect(measuredTable);
    const qreal lead = measured->documentLayout()->blockBoundingRect(measuredTable->cellAt(0, 0).firstCursorPosition().block()).top() -
                       frame.top();
    // Below a table: its margin and rule, and the empty block that follows it, with room to spare.
    const qreal tail = Points(4) + 2 + measured->documentLayout()->blockBoundingRect(measured->lastBlock()).height() + Points(2);
    std::vector<std::size_t> starts = PageStarts(RowHeights(*measured, *measuredTable), frame.top(), lead, tail, pageSize.height());
    starts.push_back(table.rows.size());

    auto document = NewDocumentBreakingLongWords();
    ReportBody paged(*document);
    writeBefore(paged);
    for (std::size_t part = 0; part + 1 < starts.size(); ++part) {
        const std::size_t from = starts[part], to = starts[part + 1];
        std::vector<int> bold;
        for (const int row : table.boldRows)
            if (static_cast<std::size_t>(row) >= from && static_cast<std::size_t>(row) < to)
                bold.push_back(row - static_cast<int>(from));
        paged.Table(table.headings, Part(table.rows, from, to), table.widths, bold, part > 0);
    }
    LayOutBody(*document, writer, pageSize);
    return document;
}

namespace {

std::unique_ptr<QTextDocument> NewDocumentBreakingLongWords() {
    auto document = NewBodyDocument();
    QTextOption wrapping = document->defaultTextOption();
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(wrapping);
    return document;
}

}  // namespace

std::unique_ptr<QTextDocument> NewBodyDocument() {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(ReportFont(BodyPoints));
    QTextFrameFormat root = document->rootFrame()->frameFormat();
    root.setMargin(0);
    document->rootFrame()->setFrameFormat(root);
    return document;
}

void LayOutBody(QTextDocument& document, QPdfWriter& writer, const QSizeF& pageSize) {
    document.documentLayout()->setPaintDevice(&writer);
    document.setPageSize(pageSize);
}

QByteArray PagedPdf(const PageHeading& heading, const QString& maker, const BodyWriter& writeBody,
                    QPageLayout::Orientation orientation) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(Resolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(orientation);
        writer.setPageMargins(PageMargins, QPageLayout::Millimeter);
        writer.setTitle(heading.title);
        writer.setCreator(maker);

        QPainter painter(&writer);
        const QRectF page(0, 0, writer.width(), writer.height());
        PageFrame frame(painter, heading, page);
        const QRectF bodyArea(0, frame.HeaderHeight(), page.width(), page.height() - frame.HeaderHeight() - frame.FooterHeight());
        const std::unique_ptr<QTextDocument> document = writeBody(writer, bodyArea.size());

        const int pages = document->pageCount();
        for (int number = 1; number <= pages; ++number) {
            if (number > 1) writer.newPage();
            frame.Draw(number, pages);
            painter.save();
            const QRectF slice(0, (number - 1) * bodyArea.height(), bodyArea.width(), bodyArea.height());
            painter.translate(bodyArea.left(), bodyArea.top() - slice.top());
            painter.setClipRect(slice);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = slice;
            document->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    return pdf;
}
