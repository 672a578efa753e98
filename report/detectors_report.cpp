/*
 * Turns a listing of detectors and their visits into a landscape PDF: a summary of facts, then a
 * table with one row for each detector. Whether the listing names a standard's file decides if the
 * column of differences exists, and DetectorColumns and ColumnWidth must be given the same answer
 * for the widths to fit. DetectorColumns, DetectorColumnTitle and DetectorCellText define the
 * table's content, and TableOf joins them for DetectorsPdf. Nothing here sorts the rows, so the
 * listing must already have those that need attention first, as the printed text says.
 */
#include "detectors_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextDocument>

#include <algorithm>

#include "configuration_report.h"
#include "report_pages.h"

namespace {

QString Text(const char* source) { return QCoreApplication::translate("Detectors", source); }

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The share of the page's width each column takes, in percent; the note and the name take what
// the standard's column leaves.
qreal ColumnWidth(DetectorColumn column, bool standardSet) {
    // The widths add up to 100 either way. With a standard the name gives up 2 and the note 5,
    // which makes the 7 for the extra column; a change to one width needs a matching change in
    // another.
    switch (column) {
        case DetectorColumn::Detector: return standardSet ? 20 : 22;
        case DetectorColumn::LastVisit: return 11;
        case DetectorColumn::Technician: return 12;
        case DetectorColumn::Note: return standardSet ? 18 : 23;
        case DetectorColumn::Event: return 14;
        case DetectorColumn::Visits: return 6;
        case DetectorColumn::MonthsSince: return 6;
        case DetectorColumn::Due: return 6;
        case DetectorColumn::Differs: return 7;
    }
    return 0;
}

std::size_t Count(const std::vector<DetectorRow>& rows, bool (*counted)(const DetectorRow&)) {
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), counted));
}

// False both when no comparison was made and when it found no difference; the test for a value
// must come first, as reading an empty optional is undefined.
bool Differs(const DetectorRow& row) { return row.differsFromStandard && *row.differsFromStandard > 0; }
bool Due(const DetectorRow& row) { return row.due; }

QString MadeText(const QDateTime& made) { return made.toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

void AddSummary(ReportBody& body, const DetectorsListing& listing) {
    const bool standardSet = !listing.standardFile.empty();
    std::vector<std::pair<QString, QString>> facts = {
        {Text("History folder"), QDir::toNativeSeparators(FromUtf8(listing.folder))},
        {Text("A visit is due"), Text("%1 months after the last one").arg(listing.monthsBetweenVisits)},
        {Text("Office's standard"), standardSet ? QDir::toNativeSeparators(FromUtf8(listing.standardFile)) : Text("none set")},
        {Text("Detectors"), QString::number(listing.rows.size())},
        {Text("Due for a visit"), QString::number(Count(listing.rows, Due))},
    };
    // Without a standard this line is left out, since a count of 0 would read as if the detectors
    // had been compared and agreed.
    if (standardSet) facts.emplace_back(Text("Differ from the standard"), QString::number(Count(listing.rows, Differs)));
    body.Facts(facts);
}

// The rows under their columns' titles; the rows that ask for attention in bold.
TableOfRows TableOf(const DetectorsListing& listing) {
    const bool standardSet = !listing.standardFile.empty();
    TableOfRows table;
    // Headings, widths and cells are built from this one list, so they stay in the same order.
    const std::vector<DetectorColumn> columns = DetectorColumns(standardSet);
    for (const DetectorColumn column : columns) {
        table.headings.append(DetectorColumnTitle(column));
        table.widths.push_back(ColumnWidth(column, standardSet));
    }
    for (const DetectorRow& row : listing.rows) {
        // The size before the row is added is the index the row will get: the first row is 0.
        if (NeedsAttention(row)) table.boldRows.push_back(static_cast<int>(table.rows.size()));
        QStringList cells;
        for (const DetectorColumn column : columns) cells.append(DetectorCellText(row, column));
        table.rows.push_back(cells);
    }
    return table;
}

PageHeading HeadingOf(const DetectorsListing& listing, const QString& maker) {
    PageHeading heading;
    heading.title = Text("Detectors and their visits");
    // The fields give the moment the list was made, the months between visits, the standard and
    // the program, in that order; a missing standard is stated, not skipped.
    heading.fields = {Text("made %1").arg(MadeText(listing.made)),
                      Text("a visit is due after %1 months").arg(listing.monthsBetweenVisits),
                      listing.standardFile.empty() ? Text("no office's standard")
                                                   : Text("standard %1").arg(QDir::toNativeSeparators(FromUtf8(listing.standardFile))),
                      ProgramInEditionWords(maker.toStdString())};
    heading.footer = QDir::toNativeSeparators(FromUtf8(listing.folder));
    return heading;
}

}  // namespace

std::vector<DetectorColumn> DetectorColumns(bool standardSet) {
    std::vector<DetectorColumn> columns = {DetectorColumn::Detector, DetectorColumn::LastVisit, DetectorColumn::Technician,
                                           DetectorColumn::Note,     DetectorColumn::Event,     DetectorColumn::Visits,
                                           DetectorColumn::MonthsSince, DetectorColumn::Due};
    // Added last, so the other columns keep their places with or without a standard.
    if (standardSet) columns.push_back(DetectorColumn::Differs);
    return columns;
}

QString DetectorColumnTitle(DetectorColumn column) {
    switch (column) {
        case DetectorColumn::Detector: return Text("Detector");
        case DetectorColumn::LastVisit: return Text("Last visit");
        case DetectorColumn::Technician: return Text("Technician");
        case DetectorColumn::Note: return Text("Visit note");
        case DetectorColumn::Event: return Text("What was done");
        case DetectorColumn::Visits: return Text("Visits");
        case DetectorColumn::MonthsSince: return Text("Months since");
        case DetectorColumn::Due: return Text("Due");
        case DetectorColumn::Differs: return Text("Differs from the standard");
    }
    // Reached only by a value that is none of the enumerators. A new column needs a case here, in
    // ColumnWidth and in DetectorCellText, or it prints without a title, a width or a text.
    return {};
}

QString DetectorCellText(const DetectorRow& row, DetectorColumn column) {
    switch (column) {
        case DetectorColumn::Detector: return FromUtf8(row.detector);
        // The minute of the local time the record gives; its zone is the same for nearly every row.
        case DetectorColumn::LastVisit: return FromUtf8(row.lastVisit.substr(0, 16));
        case DetectorColumn::Technician: return FromUtf8(row.technician);
        case DetectorColumn::Note: return FromUtf8(row.note);
        // The kept event words are the key in the "HistoryEvents" context, the one the
        // configuration report uses, so both reports name an event alike.
        case DetectorColumn::Event: return QCoreApplication::translate("HistoryEvents", row.event.c_str());
        case DetectorColumn::Visits: return QString::number(row.visits);
        case DetectorColumn::MonthsSince: return QString::number(row.monthsSince);
        case DetectorColumn::Due: return row.due ? Text("yes") : Text("no");
        case DetectorColumn::Differs:
            // Unknown goes before the count, so a number is not shown for a detector whose
            // configuration is not known. After that, no comparison leaves the cell blank, 0 shows
            // "none" and 3 shows "3".
            if (row.holdsUnknown) return Text("unknown");
            if (!row.differsFromStandard) return {};
            return *row.differsFromStandard == 0 ? Text("none") : QString::number(*row.differsFromStandard);
    }
    return {};
}

// An unknown configuration counts as well, since it cannot be said to agree with the standard.
// TableOf prints these rows in bold.
bool NeedsAttention(const DetectorRow& row) { return row.due || Differs(row) || row.holdsUnknown; }

QByteArray DetectorsPdf(const DetectorsListing& listing, const QString& maker) {
    return PagedPdf(HeadingOf(listing, maker), maker, [&listing](QPdfWriter& writer, const QSizeF& pageSize) {
        // An empty listing still gives a document, with the summary and a sentence in place of a
        // table that would have headings only. The lambda names no return type, so this branch and
        // the last return must give the same one.
        if (listing.rows.empty()) {
            auto document = NewBodyDocument();
            ReportBody body(*document);
            AddSummary(body, listing);
            body.Paragraph(Text("No detector has records in this folder."));
            LayOutBody(*document, writer, pageSize);
            return document;
        }
        // Handed over as a function, so that the text ahead of the table is written into the body
        // that BodyEndingInTable supplies.
        const auto writeBefore = [&listing](ReportBody& body) {
            AddSummary(body, listing);
            body.Paragraph(Text("Detectors whose visit is due, whose last configuration differs from the office's "
                                "standard or whose configuration is unknown come first, in bold."));
        };
        return BodyEndingInTable(writer, pageSize, writeBefore, TableOf(listing));
    }, QPageLayout::Landscape);
}

QString DetectorsPdfFileName(const QDateTime& made) {
    // The name holds the day but no time, so two lists made on one day are offered the same name.
    return Text("detectors %1.pdf").arg(made.toString(QStringLiteral("yyyy-MM-dd")));
}
