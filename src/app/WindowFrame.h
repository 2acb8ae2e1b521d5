#pragma once

#include "ui/Commands.h"
#include "ui/Theme.h"

#include <QString>

#include <initializer_list>

class AuthorListModel;
struct PithbookSettings;
class FolderTreeModel;
class HistoryComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTextBrowser;
class QToolBar;
class QTreeView;
class QWidget;
class QuoteListView;

// The main window's frame: the menu bar with its help links, the two
// toolbars, the navigator and author panes, the welcome panel and the quote
// area (list and preview), and the bottom bar with the status panels, the
// filter and the quick search. Built once, into the window; the window and
// its part controllers reach the widgets through it.
class WindowFrame
{
public:
    WindowFrame(QMainWindow* window, CommandMap& commands);

    // The size the window is laid out for.
    static constexpr int DesignedWidth = 692;
    static constexpr int DesignedHeight = 473;

    // Menu bar and toolbars
    QMenu* reopenMenu = nullptr;
    QMenu* toolsMenu = nullptr;
    QMenu* quotationsMenu = nullptr;
    QMenu* openDropDown = nullptr;
    QWidget* menuCorner = nullptr; // the help links and the small picture
    QWidget* menuImage = nullptr;
    QToolBar* mainToolbar = nullptr;
    QToolBar* secondToolbar = nullptr;
    QWidget* gradient = nullptr;

    // Panes
    QSplitter* splitter1 = nullptr; // side panel | right area
    QSplitter* splitter3 = nullptr; // navigator over authors
    QSplitter* previewSplitter = nullptr; // quote list over preview
    QWidget* sidePanel = nullptr;
    QWidget* navigatorCaption = nullptr;
    QWidget* authorsCaption = nullptr;
    QWidget* previewCaption = nullptr;
    QTreeView* folderTree = nullptr;
    FolderTreeModel* folderModel = nullptr;
    QTreeView* authorView = nullptr;
    AuthorListModel* authorModel = nullptr;
    QuoteListView* quoteList = nullptr;
    QTextBrowser* preview = nullptr;
    QStackedWidget* rightArea = nullptr; // the welcome panel or the quote area
    QWidget* welcome = nullptr;
    QWidget* quoteArea = nullptr;

    // Bottom bar
    QWidget* bottomBar = nullptr;
    QLabel* panelFolders = nullptr;
    QLabel* panelQuotes = nullptr;
    QLabel* panelAuthors = nullptr;
    QLabel* panelSize = nullptr;
    QLabel* panelBackground = nullptr; // what runs in the background (the day's backup...)
    HistoryComboBox* searchBox = nullptr;
    QLineEdit* filterBox = nullptr;

    // The heights of the author pane and the preview, from the settings and
    // into them (with the side panel's size).
    void applyPaneSizes(const PithbookSettings& s);
    void collectPaneSizes(PithbookSettings& s) const;
    // Paints the bars, panes and lists in a colour theme.
    void applyTheme(Theme::Kind kind, const QPalette& system);

    // The two views: the side panel beside the quote area, or above it in
    // the small view. Each keeps its own size and place in the settings.
    void switchView(PithbookSettings& s);
    void applyView(const PithbookSettings& s);
    // The side panel's size once the window is first laid out.
    void applyFirstView(const PithbookSettings& s);
    // Hides the small picture beside the menus, then the help links, when
    // the window is too narrow for them.
    void fitMenuBarCorner();

private:
    QWidget* buildSidePanel();
    QWidget* buildWelcomePanel();
    QWidget* buildQuoteArea();
    QWidget* buildBottomBar();
    QWidget* captionBar(const QString& caption, QToolBar* toolbar, const char* objectName);
    QWidget* paneBlock(QWidget* parent, const char* objectName, const QString& caption,
                       const char* captionName, const char* toolbarName,
                       std::initializer_list<Cmd> commands, QWidget** captionOut);

    QMainWindow* m_window;
    CommandMap& m_commands;
};
