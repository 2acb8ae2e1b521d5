#pragma once

#include "ui/PartContext.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class AuthorPaneController;
class FolderNode;
class NavigatorController;
class QuoteListController;
class SettingsStore;
class WindowFrame;

// Browsing: the navigator's focus fills the quote list, the list's focus
// fills the preview and marks the owner in the other pane, the author pane's
// focus lists his quotations, and a search hit, a saved quotation or an
// undone step is gone to. Builds the three browsing parts' controllers and
// keeps them in step; the window asks it for them.
class BrowsingController : public QObject
{
    Q_OBJECT
public:
    BrowsingController(WindowFrame& frame, const PartContext& context, SettingsStore* store,
                       std::function<void()> refreshStatus, QWidget* window);

    NavigatorController* navigator() const { return m_navigator; }
    AuthorPaneController* authorPane() const { return m_authorPane; }
    QuoteListController* quotes() const { return m_quotes; }

    // Writes a change of the folder tree as one step.
    void saveFolders();

    void folderFocused(FolderNode* node);
    void quoteFocused(int row);
    // The quote list shows an author's quotations (he was focused in the pane).
    void showQuotesOfAuthor(int authorIndex);
    // Goes to a hit of the search: its folder and row focused, the text
    // highlighted in the preview, one repaint. Nothing for a quotation
    // deleted since, or a folder that is gone.
    void showSearchHit(std::int32_t folderId, int quoteIndex, const QString& searchText);
    // A quotation just added: its folder focused, its row in view.
    void showAddedQuote(FolderNode* folder, int quoteIndex);
    // A quotation just edited: its row and the preview show the change.
    void showEditedQuote(int quoteIndex, const QString& authorOwner, const QString& folderOwner);

private:
    void wireUndo();
    void keepFolderCount();

    WindowFrame& m_frame;
    PartContext m_context;
    std::function<void()> m_refreshStatus;
    QWidget* m_window;
    NavigatorController* m_navigator = nullptr;
    AuthorPaneController* m_authorPane = nullptr;
    QuoteListController* m_quotes = nullptr;
};
