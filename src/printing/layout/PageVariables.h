#pragma once

#include <QDateTime>
#include <QString>

// The variables a header or footer may hold: [PageNumber], [PageCount],
// [CurrentTime], [CurrentDate], [CurrentDateTime] and [VersionNumber].

// What the variables other than the page numbers stand for, taken once per
// printout so that every page shows the same date and time.
struct PageVariableValues {
    QString date;    // [CurrentDate] and [CurrentDateTime]
    QString time;    // [CurrentTime], "hh:nn:ss"
    QString version; // [VersionNumber]

    // Today's date in date format `dateFormat` (the list of dates without
    // time), the time of `now`, and the program's version.
    static PageVariableValues at(const QDateTime& now, int dateFormat);
};

// Replaces every variable, whatever the case of its letters; any other text,
// other names in brackets included, is left as it is. The dialog's samples
// pass 0 for both numbers.
QString ExpandPageVariables(const QString& text, int pageNumber, int pageCount,
                            const PageVariableValues& values);
