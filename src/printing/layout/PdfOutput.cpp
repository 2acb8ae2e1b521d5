/*
 * Draws a document page by page into a PDF writer. The path version wraps the device version in a
 * QSaveFile, whose temporary file takes the target's place only at commit, so each failure before
 * that leaves the target alone.
 */
#include "PdfOutput.h"

#include "PrintDocument.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

bool WritePdf(PrintDocument& doc, QIODevice& device, const QPageLayout& layout, QString* error)
{
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Pithbook " PITHBOOK_VERSION));
    writer.setTitle(QStringLiteral("Pithbook printing"));
    QPageLayout page = layout.isValid()
                           ? layout
                           : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {});
    // The page setup's margins are drawn by the document itself.
    page.setMode(QPageLayout::FullPageMode);
    page.setMargins(QMarginsF());
    writer.setPageLayout(page);
    // Must follow setPageLayout, since it reads the page size and resolution from the writer.
    const int pages = doc.paginate(&writer);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("The PDF file could not be started.");
        return false;
    }
    for (int p = 1; p <= pages; ++p) {
        // The writer starts with a page already open, so three pages need two calls.
        if (p > 1)
            writer.newPage();
        doc.drawPage(painter, p);
    }
    painter.end();
    return true;
}

bool WritePdf(PrintDocument& doc, const QString& path, const QPageLayout& layout, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!WritePdf(doc, file, layout, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
