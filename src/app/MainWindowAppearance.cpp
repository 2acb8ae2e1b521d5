// Appearance: the two colour themes and the two views of the window.

#include "MainWindow.h"
#include "quotelist/QuoteListController.h"
#include "session/Settings.h"
#include "quotelist/QuoteListView.h"
#include "search/FindingController.h"
#include "search/SearchForm.h"
#include "ui/HistoryComboBox.h"
#include "ui/Theme.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeView>

void MainWindow::wireAppearance()
{
    m_commands.handle(Cmd::ThemeBlue, [this] {
        m_settings->PithTheme = Theme::Blue;
        ApplyTheme();
    });
    m_commands.handle(Cmd::ThemeStandard, [this] {
        m_settings->PithTheme = Theme::Standard;
        ApplyTheme();
    });
    m_commands.handle(Cmd::SwitchView, [this] { ViewButtonClick(); });
}

void MainWindow::ApplyTheme()
{
    const Theme::Kind kind = Theme::chosen(m_settings->PithTheme, QApplication::palette());
    Theme::setCurrent(kind);
    m_commands.action(Cmd::ThemeBlue)->setChecked(kind == Theme::Blue);
    m_commands.action(Cmd::ThemeStandard)->setChecked(kind == Theme::Standard);

    const QPalette system = QApplication::palette();
    const QColor previewText = m_frame->preview->palette().color(QPalette::Text);
    m_frame->applyTheme(kind, system);
    // The search window takes the new colours at once; the other dialogs
    // take them the next time they are shown.
    if (QWidget* search = m_finding->searchForm())
        Theme::applyToDialog(search, kind, system);
    // A quotation without a colour of its own is drawn in the preview's text colour.
    if (m_frame->preview->palette().color(QPalette::Text) != previewText)
        m_quotes->showFocusedQuote();
    // The menus take another width in another theme: the help links beside
    // them make room again if they must.
    fitMenuBarCorner();
    update();
}

void MainWindow::ViewButtonClick()
{
    PithbookSettings& s = *m_settings;
    // The size is the client area's, the place the frame's: move() places
    // the frame, and a place taken from the client area would walk the window
    // down by its title bar at every switch.
    const QSize client = size();
    const QPoint place = pos();
    if (s.ViewButtontag == 1) {
        s.LastVClientWidth = client.width();
        s.LastVClientHeight = client.height();
        s.LastVstHeight = m_frame->sidePanel->height();
        s.LastVX = place.x();
        s.LastVY = place.y();
        s.ViewButtontag = 0;
    } else {
        s.LastHClientWidth = client.width();
        s.LastHClientHeight = client.height();
        s.LastVstWidth = m_frame->sidePanel->width();
        s.LastHX = place.x();
        s.LastHY = place.y();
        s.ViewButtontag = 1;
    }
    ApplyView();
}

void MainWindow::ApplyView()
{
    const PithbookSettings& s = *m_settings;
    const bool vertical = s.ViewButtontag == 1;
    setUpdatesEnabled(false);
    QAction* button = m_commands.action(Cmd::SwitchView);
    const QString caption =
        vertical ? QCoreApplication::translate("TMain", "Switch to Horizontal Normal View")
                 : QCoreApplication::translate("TMain", "Switch to Vertical Small View");
    button->setText(caption);
    button->setToolTip(caption);
    button->setStatusTip(caption);

    const QSize client = vertical ? QSize(s.LastVClientWidth, s.LastVClientHeight)
                                  : QSize(s.LastHClientWidth, s.LastHClientHeight);
    if (!isMaximized() && client.width() > 0 && client.height() > 0)
        resize(client);
    m_frame->splitter1->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // The side panel: a quarter of the height at most above the list, a
    // third of the width at most beside it; half or a third when it had no size.
    const int total = vertical ? m_frame->splitter1->height() : m_frame->splitter1->width();
    const int limit = vertical ? total / 4 : total / 3;
    int side = vertical ? s.LastVstHeight : s.LastVstWidth;
    if (side <= 2)
        side = vertical ? total / 2 : total / 3;
    else if (side > limit)
        side = limit;
    m_frame->splitter1->setSizes({side, std::max(0, total - side - m_frame->splitter1->handleWidth())});
    const QPoint place = vertical ? QPoint(s.LastVX, s.LastVY) : QPoint(s.LastHX, s.LastHY);
    if (!isMaximized())
        move(place);
    setUpdatesEnabled(true);
    snapToDesktop();
}
