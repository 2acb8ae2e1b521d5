#pragma once

#include "ui/PartContext.h"

#include <QObject>
#include <QString>

class AuthorListModel;
class QTreeView;
class SettingsStore;
struct QuoteRecord;

// The author pane's behaviour: its rows, focus, sorting, keys and menu, the
// author commands with the author editor, and the columns kept in the
// settings. The window builds the view and the model; this attaches itself
// to them and to the command map.
class AuthorPaneController : public QObject
{
    Q_OBJECT
public:
    AuthorPaneController(QTreeView* pane, AuthorListModel* model, const PartContext& context,
                         SettingsStore* store, QObject* parent = nullptr);

    // Rows for every live author, sorted by the pane's sort column and direction.
    void rebuild();
    // A database was opened: nothing marked, the pane at its top.
    void reset();
    // Lets go of the focused author (a folder was focused instead).
    void clearFocus();
    // A quotation of a folder is focused: its author is drawn in bold and
    // scrolled into view, without taking the focus. Null marks nobody.
    void markOwnerOf(const QuoteRecord* quote, const QString& ownerText);
    // The AuthorList index of the focused (and selected) author, -1 when none.
    int focusedAuthor() const;
    // The count of quotations drawn for an author, from a list of them just built.
    void setQuoteCount(int authorIndex, int count);

    void applySettings();
    void collectSettings();

    void addAuthor();
    void editAuthor();
    void deleteAuthor();
    void removeQuotesOfAuthor();

Q_SIGNALS:
    // An author was focused: the quote list shows his quotations.
    // Not sent while ViewState::FocusEventsMuted is on.
    void authorFocused(int authorIndex);

private:
    void wireCommands();
    void buildMenu();
    void headerClicked(int column);

    QTreeView* m_pane;
    AuthorListModel* m_model;
    PartContext m_context;
    SettingsStore* m_store;
};
