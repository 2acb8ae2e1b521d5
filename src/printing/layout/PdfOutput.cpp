#include "PdfOutput.h"

#include "PrintDocument.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

bool WritePdf(PrintDocument& doc, const QString& path, const QPageLayout& layout, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Pithbook " PITHBOOK_VERSION));
        writer.setTitle(QStringLiteral("Pithbook printing"));
        QPageLayout page = layout.isValid()
                               ? layout
                               : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {});
        // The page setup's margins are drawn by the document itself.
        page.setMode(QPageLayout::FullPageMode);
        page.setMargins(QMarginsF());
        writer.setPageLayout(page);
        const int pages = doc.paginate(&writer);
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return fail(QStringLiteral("The PDF file could not be started."));
        }
        for (int p = 1; p <= pages; ++p) {
            if (p > 1)
                writer.newPage();
            doc.drawPage(painter, p);
        }
        painter.end();
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
