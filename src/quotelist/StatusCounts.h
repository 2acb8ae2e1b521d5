#pragma once

#include <QLocale>
#include <QString>

class FolderNode;

// What the four status panels show.
struct StatusCounts {
    int folders = 0; // folders below the focused one
    int quotes = 0;  // its count plus theirs, as last counted
};

// Counts the folders below `focused` and adds up the stored quotation counts of
// the folder and all of them; nothing for no folder (author mode).
StatusCounts CountFolderSubtree(const FolderNode* focused);

QString FoldersPanelText(int folders);
QString QuotesPanelText(int quotes);
QString AuthorsPanelText(int authors);
QString SizePanelText(qint64 databaseSize, const QLocale& locale = QLocale::system());
