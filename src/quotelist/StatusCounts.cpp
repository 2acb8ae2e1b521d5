/*
 * Adds up the folder and quotation numbers for the status panels from counts stored in the folder
 * nodes, and builds the panels' translated captions.
 */
#include "StatusCounts.h"

#include <QCoreApplication>

#include "session/Utilities.h"
#include "storage/FolderTree.h"

#include <vector>

// The focused folder adds its quotations but not itself: one holding 5, with two childless
// subfolders holding 2 and 3, gives 2 folders and 10 quotes.
StatusCounts CountFolderSubtree(const FolderNode* focused)
{
    StatusCounts c;
    if (!focused)
        return c;
    c.quotes = focused->data().QuoteCount;
    // Reads only the counts kept with each folder: cheap on any database.
    std::vector<const FolderNode*> stack;
    for (int i = 0; i < focused->childCount(); ++i)
        stack.push_back(focused->child(i));
    // The explicit stack keeps deep trees off the call stack; the visiting order does not matter
    // to the sums.
    while (!stack.empty()) {
        const FolderNode* n = stack.back();
        stack.pop_back();
        ++c.folders;
        c.quotes += n->data().QuoteCount;
        for (int i = 0; i < n->childCount(); ++i)
            stack.push_back(n->child(i));
    }
    return c;
}

QString FoldersPanelText(int folders)
{
    return QCoreApplication::translate("StatusCounts", " Folders: %1").arg(folders);
}
QString QuotesPanelText(int quotes)
{
    return QCoreApplication::translate("StatusCounts", " Quotes: %1").arg(quotes);
}
QString AuthorsPanelText(int authors)
{
    return QCoreApplication::translate("StatusCounts", " Authors: %1").arg(authors);
}
QString SizePanelText(qint64 databaseSize, const QLocale& locale)
{
    return QCoreApplication::translate("StatusCounts", " DB Size: ") +
           SizeInMB(databaseSize, locale);
}
