#include "configuration_report.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "detector_naming.h"
#include "entry_words.h"
#include "history_cache.h"
#include "history_folder.h"
#include "level_entry.h"
#include "practice_port.h"
#include "practice_records.h"
#include "presence_duration.h"
#include "whole_file.h"

namespace {

constexpr int Resolution = 300;                             // dots per inch of the layout
const QMarginsF PageMargins(20, 12, 20, 12);                // millimetres: inside what printers reach
constexpr qreal BodyPoints = 9.5;
constexpr qreal HeaderPoints = 8.5;
const QColor RuleColour(110, 110, 110);
const QColor HeadingShade(232, 232, 232);
const QColor GridColour(175, 175, 175);

QString Text(const char* source) { return QCoreApplication::translate("Report", source); }

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

QString EventText(const ConfigurationReport& report) {
    switch (report.origin) {
        case ConfigurationReport::Origin::Window: return Text("the levels in the window");
        case ConfigurationReport::Origin::File: return Text("a saved file, not a record of a detector");
        case ConfigurationReport::Origin::History: break;
    }
    if (!report.copyOf.empty()) return Text("a sync tool's conflicted copy of %1").arg(FromUtf8(report.copyOf));
    return QCoreApplication::translate("HistoryEvents", report.event.c_str());
}

QString VerifiedText(const ConfigurationReport& report) {
    if (report.origin == ConfigurationReport::Origin::File) return Text("does not apply: a saved file records no programming");
    if (!report.copyOf.empty()) return Text("does not apply: a conflicted copy is not the record");
    const bool history = report.origin == ConfigurationReport::Origin::History;
    const Verification verification = history ? VerificationOf(report.event) : Verification::NotApplicable;
    if (verification == Verification::NotApplicable) return Text("does not apply: nothing was programmed");
    if (verification == Verification::Yes) return Text("yes: the detector was read back and holds what was programmed");
    if (EventOfWords(report.event).event == HistoryEvent::ProgrammingFailed)
        return Text("no: programming stopped on the way; the detector may hold part of the new configuration");
    return Text("no: the configuration was sent, but no read-back showed what the detector holds");
}

int ActiveLevel(const LevelSet& levels) {
    return levels.keptActiveLevel ? *levels.keptActiveLevel : levels.activeIndex + 1;
}

QString DetectorText(const ConfigurationReport& report) {
    if (!report.detectorName.empty()) return FromUtf8(report.detectorName);
    if (!report.port.empty()) return Text("not named (port %1)").arg(FromUtf8(report.port));
    return Text("not named");
}

QString PortText(const ConfigurationReport& report) {
    if (report.port.empty()) return Text("none");
    if (report.device.empty() || report.device == report.port) return FromUtf8(report.port);
    return Text("%1, device %2").arg(FromUtf8(report.port), DeviceInEditionWords(report.device));
}

QString TimeText(const ConfigurationReport& report) {
    if (report.localTime.empty() && report.utcTime.empty()) return Text("unknown");
    QString time = Text("%1 (local time), %2 UTC").arg(FromUtf8(report.localTime), FromUtf8(report.utcTime));
    if (report.origin == ConfigurationReport::Origin::File) time += Text("; when the file was last changed");
    if (report.origin == ConfigurationReport::Origin::Window) time += Text("; when this report was made");
    return time;
}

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

// The body of the report as a text document: facts, the three tables and the changes.
class ReportBody {
public:
    explicit ReportBody(QTextDocument& document) : cursor_(&document) {}

    void Heading(const QString& text, bool newPage = false) {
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

    void Paragraph(const QString& text) {
        QTextBlockFormat block;
        block.setBottomMargin(Points(3));
        QTextCharFormat character;
        character.setFontPointSize(BodyPoints - 0.5);
        NewBlock(block, character);
        cursor_.insertText(text);
    }

    // A table with a shaded heading row; `widths` in percent of the page's width.
    void Table(const QStringList& headings, const std::vector<QStringList>& rows, const std::vector<qreal>& widths,
               int boldRow = -1) {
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
            if (static_cast<int>(row) == boldRow) character.setFontWeight(QFont::Bold);
            for (int column = 0; column < rows[row].size(); ++column)
                table->cellAt(static_cast<int>(row) + 1, column).firstCursorPosition().insertText(rows[row][column], character);
        }
        EndTable();
    }

    // Label and value pairs without rules.
    void Facts(const std::vector<std::pair<QString, QString>>& facts) {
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

    // Lines to write on side by side, each with its label below it and `widths` (in percent of
    // the page's width) wide; a value already known stands on its line.
    void Lines(const std::vector<std::pair<QString, QString>>& labelled, const std::vector<qreal>& widths) {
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

private:
    // Lengths in the document are in pixels of a 96 dpi screen, scaled to the device.
    static qreal Points(qreal points) { return points * 96.0 / 72.0; }

    void NewBlock(const QTextBlockFormat& block, const QTextCharFormat& character) {
        if (emptyBlock_) {
            cursor_.setBlockFormat(block);
            cursor_.setBlockCharFormat(character);
            cursor_.setCharFormat(character);
            emptyBlock_ = false;
        } else {
            cursor_.insertBlock(block, character);
        }
    }

    // A table is always followed by a block of its own: what comes next is written in it, not
    // under an empty line.
    void EndTable() {
        cursor_.movePosition(QTextCursor::End);
        emptyBlock_ = true;
    }

    QTextCursor cursor_;
    bool emptyBlock_ = true;  // the document's first block, or the one after a table, is empty
};

std::vector<int> Values(const std::string& entry) {
    try {
        return EntryNumbers(entry);
    } catch (const EntryConversionError&) {
        return {};
    }
}

// A row for each entry: its number from 1, then its values.
std::vector<QStringList> NumberedRows(std::span<const std::string> entries) {
    std::vector<QStringList> rows;
    for (std::size_t number = 1; number <= entries.size(); ++number) {
        QStringList row{QString::number(number)};
        for (const int value : Values(entries[number - 1])) row.append(QString::number(value));
        rows.push_back(row);
    }
    return rows;
}

void AddFacts(ReportBody& body, const ConfigurationReport& report) {
    // A saved file keeps no port or program: unsaid, not "none" or "unknown" as of a record.
    const bool saved = report.origin == ConfigurationReport::Origin::File;
    std::vector<std::pair<QString, QString>> facts = {{Text("Detector"), DetectorText(report)}};
    if (!saved || !report.port.empty()) facts.emplace_back(Text("Port"), PortText(report));
    facts.emplace_back(Text("Time"), TimeText(report));
    facts.emplace_back(Text("Event"), EventText(report));
    facts.emplace_back(Text("Verified"), VerifiedText(report));
    if (!saved || !report.program.empty())
        facts.emplace_back(Text("Program"), report.program.empty() ? Text("unknown") : ProgramInEditionWords(report.program));
    facts.emplace_back(Text("Active sensitivity level"), QString::number(ActiveLevel(report.levels)));
    if (report.practice)
        facts.insert(facts.begin() + 1, {Text("Practice"), Text("the levels of the practice detector built into Loopset, "
                                                                "not of a real detector")});
    const auto optional = [&facts](const char* label, const std::string& value) {
        if (!value.empty()) facts.emplace_back(Text(label), FromUtf8(value));
    };
    optional("Technician", report.technician);
    optional("Visit note", report.visitNote);
    optional("Levels from the file", report.sourceFile);
    optional("Lead text", report.lead);
    optional("Remark", report.note);
    body.Facts(facts);
    if (!saved) return;
    body.Paragraph(Text("A saved file shows the levels it holds, not what a detector held: the history's records show what "
                        "passed between Loopset and a detector, and when."));
    if (report.nameOnlyInPractice)
        body.Paragraph(Text("Only the practice detector's records bear the name %1: the file may hold levels from practice, "
                            "not a real detector's.")
                           .arg(FromUtf8(report.detectorName)));
}

void AddSensitivity(ReportBody& body, const LevelSet& levels) {
    body.Heading(Text("Sensitivity levels"));
    body.Paragraph(Text("Detect threshold: the value at which the detector reports a vehicle over the loop. "
                        "Undetect threshold: the value at which it reports the loop clear again. The detector "
                        "uses the active level (in bold)."));
    body.Table({Text("Level"), Text("Detect threshold"), Text("Undetect threshold")}, NumberedRows(levels.sensitivity),
               {20, 40, 40}, ActiveLevel(levels) - 1);
}

void AddFiltering(ReportBody& body, const LevelSet& levels) {
    body.Heading(Text("Filtering levels"));
    body.Paragraph(Text("Negative and positive drift compensation speed: how fast the detector follows slow "
                        "changes of the loop, such as temperature, in either direction. Detection filter: how "
                        "strongly a detection is filtered. Mean value calculation: the averaging, from 1 to 16."));
    body.Table({Text("Level"), Text("Negative drift compensation speed"), Text("Positive drift compensation speed"),
                Text("Detection filter"), Text("Mean value calculation")},
               NumberedRows(levels.filtering), {12, 22, 22, 22, 22});
}

void AddTimers(ReportBody& body, const LevelSet& levels) {
    body.Heading(Text("Presence cancellation timers (PPC)"));
    body.Paragraph(Text("How long a presence lasts before the detector cancels it: (value + 2) × 13.005 seconds, "
                        "rounded down, as hours:minutes:seconds."));
    std::vector<QStringList> rows = NumberedRows(levels.ppc);
    for (std::size_t timer = 0; timer < rows.size(); ++timer) {
        const std::vector<int> values = Values(levels.ppc[timer]);
        rows[timer].append(values.empty() ? QString() : FromUtf8(SecondsToHMS(PresenceDuration(values.front()))));
    }
    body.Table({Text("Timer"), Text("Value"), Text("Duration")}, rows, {20, 40, 40});
}

void AddChanges(ReportBody& body, const ConfigurationReport& report, bool newPage) {
    const bool saved = report.origin == ConfigurationReport::Origin::File;
    body.Heading(saved ? Text("Changes since the newest record of this detector") : Text("Changes since the record before it"),
                 newPage);
    if (!report.hasEarlier) {
        const bool knownDetector = !DetectorKey({report.detectorName, report.port, report.device, false}).empty();
        if (!knownDetector)
            body.Paragraph(Text("It names no detector and no port, so no record of the same detector can be found to "
                                "compare it with."));
        else
            body.Paragraph(saved ? Text("No record of this detector is kept in the history.")
                                 : Text("No earlier record of this detector is kept."));
        return;
    }
    const QString when = FromUtf8(report.earlierLocalTime), file = FromUtf8(report.earlierFileName);
    if (report.changes.empty()) {
        body.Paragraph(Text("Every entry is the same as in the record of %1 (%2).").arg(when, file));
        return;
    }
    body.Paragraph(Text("Compared with the record of %1 (%2), entries that differ: %3").arg(when, file).arg(report.changes.size()));
    std::vector<QStringList> rows;
    for (const EntryDifference& change : report.changes)
        rows.push_back({EntryName(change.key), FromUtf8(change.first), FromUtf8(change.second)});
    body.Table({Text("Entry"), Text("Before"), Text("Now")}, rows, {40, 30, 30});
}

// Where the office's copy is signed: the technician (when the record names one), and lines for
// the date, the signature and the serial number of the cabinet or the detector, by hand.
void AddSignOff(ReportBody& body, const ConfigurationReport& report) {
    body.Heading(Text("Sign-off"));
    body.Lines({{Text("Technician"), FromUtf8(report.technician)},
                {Text("Date"), QString()},
                {Text("Signature"), QString()},
                {Text("Cabinet or detector serial number"), QString()}},
               {32, 13, 21, 25});
}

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
    PageFrame(QPainter& painter, const ConfigurationReport& report, const QString& maker, const QRectF& page)
        : painter_(painter), report_(report), page_(page), titleFont_(ReportFont(HeaderPoints + 2.5)) {
        titleFont_.setBold(true);
        if (report.practice) practiceMark_ = Text("PRACTICE");
        const qreal titleWidth = practiceMark_.isEmpty() ? page.width() : page.width() - MarkWidth() - LineHeight();
        header_.push_back(WrappedText(Text("Detector configuration: %1").arg(DetectorText(report)), titleFont_, Device(), titleWidth));
        const QString date = report.localTime.empty() ? Text("date unknown") : FromUtf8(report.localTime.substr(0, 16));
        const QString technician = report.technician.empty() ? Text("technician not named")
                                                             : Text("technician %1").arg(FromUtf8(report.technician));
        const QString program = report.program.empty() ? maker : ProgramInEditionWords(report.program);
        const QFont font = ReportFont(HeaderPoints);
        for (const QString& line : FieldLines({date, technician, program}, QFontMetricsF(font, Device()), page.width()))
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
        // The page's number whole at the right; the file's name in the room left, shortened in
        // the middle when it is longer (a port under /dev/serial/by-id makes a long one).
        const QString pageText = Text("page %1 of %2").arg(number).arg(count);
        const QFontMetricsF metrics(font, Device());
        const QString file = report_.fileName.empty() ? Text("the levels in the window, not kept as a file")
                                                      : FromUtf8(report_.fileName);
        const qreal room = footer.width() - metrics.horizontalAdvance(pageText) - line * 1.5;
        painter_.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(file, Qt::ElideMiddle, room));
        painter_.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, pageText);
        painter_.restore();
    }

private:
    QPaintDevice* Device() const { return painter_.device(); }
    qreal LineHeight() const { return QFontMetricsF(ReportFont(HeaderPoints), Device()).height(); }
    qreal MarkWidth() const {
        return QFontMetricsF(titleFont_, Device()).horizontalAdvance(practiceMark_) + LineHeight();
    }

    // The practice mark at the title's right, framed as a stamp: no page of a practice report can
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
    const ConfigurationReport& report_;
    QRectF page_;
    QFont titleFont_;
    QString practiceMark_;  // empty when the report is not of practice
    std::vector<std::unique_ptr<QTextLayout>> header_;  // the title, then date, technician and program
};

// The report's body laid out in pages of `pageSize` on the writer.
std::unique_ptr<QTextDocument> ReportDocument(const ConfigurationReport& report, QPdfWriter& writer, const QSizeF& pageSize,
                                              bool changesOnNewPage) {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(ReportFont(BodyPoints));
    QTextFrameFormat root = document->rootFrame()->frameFormat();
    root.setMargin(0);
    document->rootFrame()->setFrameFormat(root);
    ReportBody body(*document);
    AddFacts(body, report);
    AddSensitivity(body, report.levels);
    AddFiltering(body, report.levels);
    AddTimers(body, report.levels);
    AddChanges(body, report, changesOnNewPage);
    AddSignOff(body, report);
    // Laid out once, when it is whole.
    document->documentLayout()->setPaintDevice(&writer);
    document->setPageSize(pageSize);
    return document;
}

}  // namespace

QString DeviceInEditionWords(const std::string& device) {
    if (device == PracticeDeviceName) return QCoreApplication::translate("DeviceWords", PracticeDeviceName);
    return FromUtf8(device);
}

QString ProgramInEditionWords(const std::string& program) {
    static const struct {
        const char* kept;
        const char* words;
    } editions[] = {{", English edition", QT_TRANSLATE_NOOP("Report", "%1, English edition")},
                    {", local edition", QT_TRANSLATE_NOOP("Report", "%1, local edition")}};
    for (const auto& edition : editions)
        if (program.ends_with(edition.kept))
            return Text(edition.words).arg(FromUtf8(program.substr(0, program.size() - std::strlen(edition.kept))));
    return FromUtf8(program);
}

void SetTime(ConfigurationReport& report, const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    const QString zone = QStringLiteral("%1%2:%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
    report.localTime = (local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + zone).toStdString();
    report.utcTime = time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}

void SetEarlier(ConfigurationReport& report, const KeptConfiguration* earlier) {
    report.hasEarlier = earlier != nullptr;
    report.changes.clear();
    if (!earlier) return;
    report.earlierLocalTime = earlier->localTime.empty() ? earlier->utcTime + " UTC" : earlier->localTime;
    report.earlierFileName = earlier->fileName;
    report.changes = CompareImages(earlier->image, EncodeImage(report.levels));
}

ConfigurationReport ReportOfKept(const KeptConfiguration& kept, const KeptConfiguration* earlier) {
    ConfigurationReport report;
    report.origin = kept.event.empty() ? ConfigurationReport::Origin::File : ConfigurationReport::Origin::History;
    report.levels = LevelsFromImage(kept.image);
    report.event = kept.event;
    report.detectorName = kept.detectorName;
    report.port = kept.port;
    report.device = kept.device;
    report.technician = kept.technician;
    report.visitNote = kept.visitNote;
    report.sourceFile = kept.sourceFile;
    report.lead = kept.lead;
    report.note = kept.note;
    report.program = kept.program;
    report.localTime = kept.localTime;
    report.utcTime = kept.utcTime;
    report.fileName = kept.fileName;
    report.practice = kept.practice;
    SetEarlier(report, earlier);
    return report;
}

namespace {

// The records a saved file's detector may have: the history in use and the practice detector's,
// newest first, without the file itself (put into a history folder by hand).
std::vector<KeptConfiguration> RecordsBesides(const KeptConfiguration& file, const std::string& historyFolder) {
    const std::string folder = historyFolder.empty() ? HistoryFolder() : historyFolder;
    std::vector<KeptConfiguration> records;
    std::string unread;  // without a history there is nothing to compare with
    if (!ReadHistory(folder, records, unread, CachedReading(folder))) records.clear();
    AddPracticeRecords(folder, records, unread);
    std::erase_if(records, [&file](const KeptConfiguration& listed) { return SameKeptRecord(listed, file); });
    return records;
}

// The newest record of a saved file's detector, as the window's levels are compared; and whether
// only the practice detector's records bear its name, when it is no practice file itself.
void CompareSavedFile(ConfigurationReport& report, const KeptConfiguration& file, const std::string& historyFolder) {
    const std::vector<KeptConfiguration> records = RecordsBesides(file, historyFolder);
    const DetectorIdentity detector = IdentityOf(file);
    SetEarlier(report, NewestOfDetector(records, detector));
    if (detector.practice || detector.name.empty() || report.hasEarlier) return;
    DetectorIdentity inPractice = detector;
    inPractice.practice = true;
    report.nameOnlyInPractice = NewestOfDetector(records, inPractice) != nullptr;
}

// The record before a kept record in its own folder; for a sync tool's conflicted copy, the one
// before its original, whose name goes to `copyOf`.
const KeptConfiguration* EarlierInFolder(const KeptConfiguration& kept, const std::string& folder,
                                         std::vector<KeptConfiguration>& listed, std::string& copyOf) {
    std::string unread;
    if (folder.empty() || !ReadHistory(folder, listed, unread, CachedReading(folder))) return nullptr;
    // A sync tool's copy of the same text is listed under its original's name: find the record,
    // not the name.
    auto self = std::find_if(listed.begin(), listed.end(), [&](const KeptConfiguration& entry) {
        return entry.fileName == kept.fileName || SameKeptRecord(entry, kept);
    });
    if (self == listed.end()) return nullptr;
    if (!self->copyOf.empty()) {
        copyOf = self->copyOf;
        const auto original = std::find_if(listed.begin(), listed.end(),
                                           [&](const KeptConfiguration& entry) { return entry.fileName == copyOf; });
        if (original != listed.end()) self = original;
    }
    return NewestOfDetector(listed, IdentityOf(kept), static_cast<std::size_t>(self - listed.begin()) + 1);
}

}  // namespace

bool ReportOfText(const std::string& text, const std::string& fileName, const std::string& folder,
                  ConfigurationReport& report, std::string& error, const std::string& historyFolder) {
    const KeptConfiguration kept = KeptConfigurationFromText(text, fileName);
    if (!kept.readable) {
        error = kept.problem;
        return false;
    }
    if (kept.event.empty()) {
        report = ReportOfKept(kept, nullptr);
        CompareSavedFile(report, kept, historyFolder);
        return true;
    }
    std::vector<KeptConfiguration> listed;
    std::string copyOf;
    const KeptConfiguration* earlier = EarlierInFolder(kept, folder, listed, copyOf);
    report = ReportOfKept(kept, earlier);
    report.copyOf = copyOf;
    return true;
}

bool ReportOfFile(const std::string& path, ConfigurationReport& report, std::string& error,
                  const std::string& historyFolder) {
    const QFileInfo file(QString::fromStdString(path));
    std::string text;
    if (!ReadWholeFile(path, LargestConfigurationFile, text, error) ||
        !ReportOfText(text, file.fileName().toStdString(), file.absolutePath().toStdString(), report, error,
                      historyFolder))
        return false;
    if (report.utcTime.empty()) SetTime(report, file.lastModified());
    return true;
}

QString ReportFileName(const ConfigurationReport& report) {
    QString name = FromUtf8(report.fileName);
    if (name.endsWith(QLatin1String(ConfigurationFileExtension)))
        name.chop(static_cast<int>(std::strlen(ConfigurationFileExtension)));
    if (name.isEmpty()) {
        // The window's levels: the detector and the day.
        name = FromUtf8(!report.detectorName.empty() ? report.detectorName : !report.port.empty() ? report.port : "report");
        if (!report.localTime.empty()) name += QLatin1Char(' ') + FromUtf8(report.localTime.substr(0, 10));
    }
    for (QChar& c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20) c = QLatin1Char('-');
    return name + QStringLiteral(".pdf");
}

QByteArray ReportPdf(const ConfigurationReport& report, const QString& maker) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(Resolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(PageMargins, QPageLayout::Millimeter);
        writer.setTitle(Text("Detector configuration: %1").arg(DetectorText(report)));
        writer.setCreator(maker);

        QPainter painter(&writer);
        const QRectF page(0, 0, writer.width(), writer.height());
        PageFrame frame(painter, report, maker, page);
        const QRectF bodyArea(0, frame.HeaderHeight(), page.width(), page.height() - frame.HeaderHeight() - frame.FooterHeight());

        // The changes go on a page of their own when they do not fit under the levels: a table
        // cut by the end of a page is hard to read.
        auto document = ReportDocument(report, writer, bodyArea.size(), false);
        if (document->pageCount() > 1) document = ReportDocument(report, writer, bodyArea.size(), true);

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
