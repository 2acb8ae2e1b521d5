#pragma once

#include <QString>

class FolderNode;

// Flags of the main window that the navigator, the quote list and the author
// list share.
struct ViewState {
    // Set while a command moves the focus through several folders or rebuilds
    // several panes at once: focus changes then rebuild nothing.
    bool FocusEventsMuted = false;
    // The owner text of the focused quotation (its author in folder mode, its
    // first folder in author mode); drawn in bold in the other pane.
    QString FocusedQuoteOwner;
    // The folder that last received a drop; drawn in green until focused.
    const FolderNode* LastDropFolder = nullptr;
    // On while the quote list shows an author's quotations.
    bool AuthorMode = false;
};
