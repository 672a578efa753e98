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
#include "level_entry.h"
#include "practice_port.h"
#include "presence_duration.h"
#include "whole_file.h"

namespace {

constexpr int Resolution = 300;                             // dots per inch of the layout
const QMarginsF PageMargins(20, 15, 20, 15);                // millimetres: inside what printers reach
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
        case ConfigurationReport::Origin::File: return Text("a configuration file");
        case ConfigurationReport::Origin::History: break;
    }
    return QCoreApplication::translate("HistoryEvents", report.event.c_str());
}

QString VerifiedText(const ConfigurationReport& report) {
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
        cursor_.movePosition(QTextCursor::End);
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
        cursor_.movePosition(QTextCursor::End);
    }

private:
    // Lengths in the document are in pixels of a 96 dpi screen, scaled to the device.
    static qreal Points(qreal points) { return points * 96.0 / 72.0; }

    void NewBlock(const QTextBlockFormat& block, const QTextCharFormat& character) {
        if (first_) {
            cursor_.setBlockFormat(block);
            cursor_.setBlockCharFormat(character);
            cursor_.setCharFormat(character);
            first_ = false;
        } else {
            cursor_.insertBlock(block, character);
        }
    }

    QTextCursor cursor_;
    bool first_ = true;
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
    std::vector<std::pair<QString, QString>> facts = {
        {Text("Detector"), DetectorText(report)},
        {Text("Port"), PortText(report)},
        {Text("Time"), TimeText(report)},
        {Text("Event"), EventText(report)},
        {Text("Verified"), VerifiedText(report)},
        {Text("Program"), report.program.empty() ? Text("unknown") : ProgramInEditionWords(report.program)},
        {Text("Active sensitivity level"), QString::number(ActiveLevel(report.levels))},
    };
    const auto optional = [&facts](const char* label, const std::string& value) {
        if (!value.empty()) facts.emplace_back(Text(label), FromUtf8(value));
    };
    optional("Technician", report.technician);
    optional("Visit note", report.visitNote);
    optional("Levels from the file", report.sourceFile);
    optional("Lead text", report.lead);
    optional("Remark", report.note);
    body.Facts(facts);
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
    body.Heading(Text("Changes since the record before it"), newPage);
    if (!report.hasEarlier) {
        const bool knownDetector = !DetectorKey({report.detectorName, report.port, report.device, false}).empty();
        body.Paragraph(knownDetector ? Text("No earlier record of this detector is kept.")
                                     : Text("It names no detector and no port, so no record of the same detector "
                                            "can be found to compare it with."));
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
        : painter_(painter), report_(report), page_(page) {
        QFont bold = ReportFont(HeaderPoints + 2.5);
        bold.setBold(true);
        header_.push_back(WrappedText(Text("Detector configuration: %1").arg(DetectorText(report)), bold, Device(), page.width()));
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
    qreal HeaderTextHeight() const {
        qreal height = 0;
        for (const auto& line : header_) height += line->boundingRect().height();
        return height;
    }

    QPainter& painter_;
    const ConfigurationReport& report_;
    QRectF page_;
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
    SetEarlier(report, earlier);
    return report;
}

bool ReportOfFile(const std::string& path, ConfigurationReport& report, std::string& error) {
    const QFileInfo file(QString::fromStdString(path));
    std::string text;
    if (!ReadWholeFile(path, LargestConfigurationFile, text, error)) return false;
    const KeptConfiguration kept = KeptConfigurationFromText(text, file.fileName().toStdString());
    if (!kept.readable) {
        error = kept.problem;
        return false;
    }
    const KeptConfiguration* earlier = nullptr;
    std::vector<KeptConfiguration> folder;
    std::string unread;
    const std::string history = file.absolutePath().toStdString();
    if (!kept.event.empty() && ReadHistory(history, folder, unread, CachedReading(history))) {
        // A sync tool's copy is listed under its original's name: find the record, not the name.
        const auto self = std::find_if(folder.begin(), folder.end(), [&](const KeptConfiguration& listed) {
            return listed.fileName == kept.fileName || SameKeptRecord(listed, kept);
        });
        if (self != folder.end())
            earlier = NewestOfDetector(folder, IdentityOf(kept), static_cast<std::size_t>(self - folder.begin()) + 1);
    }
    report = ReportOfKept(kept, earlier);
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
