#pragma once

#include "QuoteEditor.h"
#include "ui/PartContext.h"

#include <QObject>
#include <QString>

#include <functional>

class FolderNode;
class QWidget;
class SettingsStore;

// Adding and editing quotations through the quote editor, with the folder
// and author choosers it asks for; each saved editor is one step, written
// at once. The window says where the user stands and shows the result.
class QuoteEditingController : public QObject
{
    Q_OBJECT
public:
    struct Services {
        // The navigator's focused folder, null when none.
        std::function<FolderNode*()> focusedFolder;
        // The quotation of the quote list's focused and selected row, -1 when none.
        std::function<int()> focusedQuote;
    };
    QuoteEditingController(const PartContext& context, SettingsStore* store, Services services,
                           QWidget* window);

    // A new quotation filed in the focused folder.
    void addQuote();
    // The focused quotation.
    void editQuote();

Q_SIGNALS:
    // A quotation was added to `folder`: the list shows it.
    void quoteAdded(FolderNode* folder, int quoteIndex);
    // A quotation was edited: its row shows `authorOwner` in a folder's list,
    // `folderOwner` in an author's.
    void quoteEdited(int quoteIndex, const QString& authorOwner, const QString& folderOwner);

private:
    QuoteFormServices editorServices();
    // The modal window on top (the quote editor), for the choosers' parent.
    QWidget* activeWindow() const;

    PartContext m_context;
    SettingsStore* m_store;
    Services m_services;
    QWidget* m_window;
};
