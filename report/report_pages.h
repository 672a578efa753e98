// What every printable sheet of Loopset shares (the report of one configuration, the list of an
// office's detectors): an A4 PDF made with Qt Gui's own writer, its fonts, a body laid out as a
// text document of headings, paragraphs and ruled tables, and on every page a header (a title, a
// line of facts, a PRACTICE stamp when asked) and a footer (a name at the left, "page x of y" at
// the right). Its words are the edition's ("Report" texts of the installed translator).
#pragma once

#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPdfWriter;
class QTextDocument;
class QTextTable;

inline constexpr qreal BodyPoints = 9.5;

// The sans-serif of the system's own sheets in `points`.
QFont ReportFont(qreal points);

// A body written from its start: each part in a block of its own.
class ReportBody {
public:
    explicit ReportBody(QTextDocument& document) : cursor_(&document) {}

    void Heading(const QString& text, bool newPage = false);
    void Paragraph(const QString& text);
    // A table with a shaded heading row, repeated on every page it runs over; `widths` in
    // percent of the page's width; the rows `boldRows` (from 0, after the heading) in bold;
    // `newPage`: it starts on a page of its own.
    QTextTable* Table(const QStringList& headings, const std::vector<QStringList>& rows, const std::vector<qreal>& widths,
                      const std::vector<int>& boldRows = {}, bool newPage = false);
    // Label and value pairs without rules.
    void Facts(const std::vector<std::pair<QString, QString>>& facts);
    // Lines to write on side by side, each with its label below it and `widths` (in percent of
    // the page's width) wide; a value already known stands on its line.
    void Lines(const std::vector<std::pair<QString, QString>>& labelled, const std::vector<qreal>& widths);

private:
    void NewBlock(const QTextBlockFormat& block, const QTextCharFormat& character);
    void EndTable();

    QTextCursor cursor_;
    bool emptyBlock_ = true;  // the document's first block, or the one after a table, is empty
};

// What stands on every page around the body.
struct PageHeading {
    QString title;          // in bold, on as many lines as it needs
    QStringList fields;     // under it, joined by " · ", broken only between fields
    QString footer;         // at the footer's left, shortened in the middle when long
    bool practice = false;  // stamped PRACTICE at the title's right
};

// An empty body in the sheets' font, with no margin of its own.
std::unique_ptr<QTextDocument> NewBodyDocument();

// Lays a written body out, once it is whole, in pages of `pageSize` on `writer`.
void LayOutBody(QTextDocument& document, QPdfWriter& writer, const QSizeF& pageSize);

// A body that ends in a long table of whole rows: none is cut by a page's end, each page's part
// of the table under its own heading row. `writeBefore` writes what comes before the table; a
// word longer than its cell is broken inside it.
struct TableOfRows {
    QStringList headings;
    std::vector<QStringList> rows;
    std::vector<qreal> widths;  // in percent of the page's width
    std::vector<int> boldRows;  // from 0, after the heading
};
std::unique_ptr<QTextDocument> BodyEndingInTable(QPdfWriter& writer, const QSizeF& pageSize,
                                                 const std::function<void(ReportBody&)>& writeBefore,
                                                 const TableOfRows& table);

// The body a sheet writes and lays out (LayOutBody) for pages of the size given.
using BodyWriter = std::function<std::unique_ptr<QTextDocument>(QPdfWriter& writer, const QSizeF& pageSize)>;

// The sheet as a PDF document of as many pages as its body needs, each with the header and the
// footer; `maker` names the program that makes it.
QByteArray PagedPdf(const PageHeading& heading, const QString& maker, const BodyWriter& writeBody,
                    QPageLayout::Orientation orientation = QPageLayout::Portrait);
