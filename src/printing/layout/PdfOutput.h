#pragma once

#include <QPageLayout>
#include <QString>

class PrintDocument;
class QIODevice;

// Writes the whole document as a PDF file on pages of `layout` (A4 portrait
// when invalid). The file is replaced only when all of it was written: a
// failure leaves any earlier file as it was and no part of the new one.
// Gives false with a plain reason in `error` when it fails.
bool WritePdf(PrintDocument& doc, const QString& path, const QPageLayout& layout, QString* error);
// The same, written to an open device as it is drawn.
bool WritePdf(PrintDocument& doc, QIODevice& device, const QPageLayout& layout, QString* error);
