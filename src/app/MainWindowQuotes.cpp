// The marking commands of the quote list: icons, ratings, styles, selection.

#include "MainWindow.h"
#include "app/core/Settings.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "quotelist/QuoteMarking.h"

#include <QItemSelectionModel>
#include <QMenu>

std::vector<int> TMain::selectedQuotes() const
{
    std::vector<int> out;
    const QuoteListModel* model = m_vdt->quoteModel();
    for (const int row : m_vdt->selectedRows())
        if (model->quote(row))
            out.push_back(model->quoteIndex(row));
    return out;
}

void TMain::afterMarking(bool showQuote)
{
    m_vdt->viewport()->update();
    RefreshStatus();
    if (showQuote)
        ShowFocusedQuote();
}

void TMain::setIconOfSelected(int icon)
{
    const std::vector<int> quotes = selectedQuotes();
    if (quotes.empty())
        return;
    QuoteMarking::setIcon(m_session.db(), quotes, icon);
    if (icon > 0)
        m_settings->LastHotIcon = icon;
    afterMarking(false);
}

void TMain::wireMarking()
{
    // Asked at every idle refresh: cheap, no list of rows.
    const auto hasSelection = [this] {
        return m_vdt->selectionModel() && m_vdt->selectionModel()->hasSelection();
    };
    m_commands.handle(
        Cmd::SelectAll, [this] { m_vdt->selectAll(); },
        [this] { return m_vdt->quoteModel()->rowCount() > 0; });
    m_commands.handle(
        Cmd::DeselectAll, [this] { m_vdt->clearSelection(); }, hasSelection);
    m_commands.handle(
        Cmd::QuoteRemoveColor,
        [this] {
            QuoteMarking::removeCustomColor(m_session.db(), selectedQuotes());
            afterMarking(true);
        },
        hasSelection);
    m_commands.handle(
        Cmd::QuoteRemoveStyle,
        [this] {
            QuoteMarking::removeFontStyle(m_session.db(), selectedQuotes());
            afterMarking(true);
        },
        hasSelection);
    m_commands.handle(
        Cmd::MarkNormal, [this] { setIconOfSelected(-1); }, hasSelection);
    // The hidden toolbar button gives the selected rows the icon chosen last.
    m_commands.handle(
        Cmd::ChangeIcon, [this] { setIconOfSelected(m_settings->LastHotIcon); }, hasSelection);
    // "Rated As" is a submenu only; its entries carry the ratings.
    m_commands.handle(
        Cmd::RateQuotes, [] {}, hasSelection);

    // The "Icon" header's menu.
    auto* headerMenu = new QMenu(m_vdt);
    headerMenu->setObjectName(QStringLiteral("menuIconHeader"));
    headerMenu->addAction(QStringLiteral("None"))->setData(-1);
    headerMenu->addSeparator();
    for (int i = 1; i <= 20; ++i)
        headerMenu->addAction(QStringLiteral("Hot icon %1").arg(i))->setData(i);
    headerMenu->addSeparator();
    headerMenu->addAction(QStringLiteral("Cancel"));
    connect(headerMenu, &QMenu::triggered, this, [this](QAction* a) {
        if (a->data().isValid())
            setIconOfSelected(a->data().toInt());
    });
    connect(m_vdt, &QuoteListView::iconHeaderClicked, this,
            [this, headerMenu](QPoint pos) { headerMenu->popup(m_vdt->mapToGlobal(pos)); });
}
