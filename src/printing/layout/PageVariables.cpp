/*
 * Fills in the bracketed variables of a header or footer text from values taken beforehand, so
 * expanding a page reads no clock.
 */
#include "PageVariables.h"

#include "session/Utilities.h"
#include "storage/TDateTime.h"

PageVariableValues PageVariableValues::at(const QDateTime& now, int dateFormat)
{
    // The date alone: the format "c" would add a time to a value that has one.
    return {DateText(dateFormat, DateTimeValue::fromDate(now.date())),
            now.time().toString(QStringLiteral("HH:mm:ss")), QStringLiteral(PITHBOOK_VERSION)};
}

// The closing bracket is part of each name, so replacing [CurrentDate] leaves [CurrentDateTime]
// alone for its own step.
QString ExpandPageVariables(const QString& text, int pageNumber, int pageCount,
                            const PageVariableValues& values)
{
    QString out = text;
    const auto put = [&out](const char* name, const QString& value) {
        out.replace(QLatin1String(name), value, Qt::CaseInsensitive);
    };
    put("[PageNumber]", QString::number(pageNumber));
    put("[PageCount]", QString::number(pageCount));
    put("[CurrentTime]", values.time);
    put("[CurrentDate]", values.date);
    put("[CurrentDateTime]", values.date);
    put("[VersionNumber]", values.version);
    return out;
}
