// The office's view of its detectors as words: the columns the Detectors box and the printable
// list share, each row's cells in the edition's words, and the list as an A4 PDF in the style of
// the report of one configuration (header, "page x of y"), due and differing detectors first.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

#include "detector_overview.h"

enum class DetectorColumn { Detector, LastVisit, Technician, Note, Event, Visits, MonthsSince, Due, Differs };

// The columns, in their order; how far each detector is from the standard only when one is set.
std::vector<DetectorColumn> DetectorColumns(bool standardSet);
QString DetectorColumnTitle(DetectorColumn column);
QString DetectorCellText(const DetectorRow& row, DetectorColumn column);

// A row that asks for the office's attention (a visit is due, or its last configuration differs
// from the standard): such rows come first, and are marked.
bool NeedsAttention(const DetectorRow& row);

// What the printed list says besides its rows.
struct DetectorsListing {
    std::vector<DetectorRow> rows;  // as DetectorOverview orders them
    std::string folder;             // the history folder they come from
    int monthsBetweenVisits = DefaultMonthsBetweenVisits;
    std::string standardFile;       // the office's standard in use; empty when none is set
    QDateTime made;                 // when the list was made
};

// The list as a PDF document; `maker` names the program that makes it ("loopset-cli 1.0", or as
// the window keeps it, "config 1.0, local edition": said in the edition's words).
QByteArray DetectorsPdf(const DetectorsListing& listing, const QString& maker);

// A file name for the list made at `made`: "detectors 2026-12-14.pdf", in the edition's words.
QString DetectorsPdfFileName(const QDateTime& made);
