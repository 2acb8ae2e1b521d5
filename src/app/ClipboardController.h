#pragma once

#include "ui/PartContext.h"

#include <QObject>

#include <cstdint>
#include <vector>

class FolderNode;
class NavigatorController;
class NavigatorMoves;
class WindowFrame;

// Cut, copy and paste, which act on the pane that has the keyboard focus,
// and quotations dragged from the quote list onto a folder. Quotations go to
// the clipboard as their text for other programs; this program knows them
// by a serial it put beside the text.
class ClipboardController : public QObject
{
    Q_OBJECT
public:
    ClipboardController(WindowFrame& frame, NavigatorController* navigator, NavigatorMoves* moves,
                        PartContext context, QObject* parent);

    // Quotations of the list dropped on a folder: moved there from the
    // focused folder, as one step written at once.
    void dropQuotationsOn(FolderNode* target);

Q_SIGNALS:
    // Quotations were pasted into the focused folder; it is listed again.
    void pasted(FolderNode* target);
    // Quotations left the list for another folder.
    void quotationsMoved();

private:
    enum ClipCommand { ClipCut = 0, ClipCopy = 1, ClipPaste = 2 };
    void run(ClipCommand command);
    void takeQuotations(bool cut);
    void pasteQuotations();

    WindowFrame& m_frame;
    NavigatorController* m_navigator;
    NavigatorMoves* m_moves;
    PartContext m_context;
    // What was copied or cut last, known on the clipboard by its serial.
    struct QuoteClip {
        std::vector<int> quotes;
        std::int32_t sourceId = -1;
        bool cut = false;
        qint64 serial = 0;
    };
    QuoteClip m_clip;
};
