// Adding and editing quotations: the commands, the system-wide key, and the
// flows around the quote editor.

#include "GlobalHotKey.h"
#include "session/Chance.h"
#include "MainWindow.h"
#include "quotelist/QuoteListController.h"
#include "editing/AuthorPaneController.h"
#include "session/Settings.h"
#include "editing/AuthorChooser.h"
#include "editing/FolderChooser.h"
#include "editing/QuoteForm.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "storage/QuoteSaving.h"
#include "storage/TDateTime.h"
#include "ui/Ask.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

namespace
{

// The modal result of a quote editor that was saved.
constexpr int kSaved = 6;

TypedAuthor typedAuthor(const QuoteEditor::AuthorFields& f)
{
    return TypedAuthor{StoredText::encode(f.surname),
                       StoredText::encode(f.firstName),
                       StoredText::encode(f.email),
                       StoredText::encode(f.homePage),
                       f.birth,
                       f.death};
}

} // namespace

void MainWindow::wireEditing()
{
    // Adding needs a folder other than the root; the tray's entry is always
    // there and adds for whatever folder is focused.
    m_commands.handle(
        Cmd::QuoteAdd, [this] { addQuote(); },
        [this] {
            const FolderNode* folder = m_navigator->focusedFolder();
            return folder && !FolderTreeModel::isRoot(folder);
        });
    m_commands.handle(Cmd::TrayAddQuote, [this] {
        restoreFromTray();
        addQuote();
    });
    m_commands.handle(
        Cmd::QuoteEdit, [this] { editQuote(); },
        [this] { return m_quotes->focusedQuote() != nullptr && m_quoteList->selectionModel()->hasSelection(); });
    connect(m_quoteList, &QAbstractItemView::doubleClicked, this, [this] { editQuote(); });

    m_hotKey = new GlobalHotKey(this);
    connect(m_hotKey, &GlobalHotKey::pressed, this, [this] {
        comeForward();
        // An editor or another question already open keeps its place.
        if (QApplication::activeModalWidget())
            return;
        // After the window has come forward, so that the editor opens over it.
        QTimer::singleShot(0, this, [this] { addQuote(); });
    });
}

void MainWindow::registerHotKey()
{
    const QString why = registerHotKeyNow();
    if (why.isEmpty() || std::exchange(m_hotKeyProblemTold, true))
        return;
    m_pendingMessages << QCoreApplication::translate(
                             "TMain", "The hot key %1 that adds a quotation could not be "
                                      "registered: %2. Pithbook works without it; you can "
                                      "choose another key in the settings.")
                             .arg(m_settings->AddURL_hotkeytext, why);
    if (m_started && isVisible())
        tellPendingMessages();
}

void MainWindow::unregisterHotKey()
{
    if (m_hotKey)
        m_hotKey->unregisterKey();
}

QuoteFormServices MainWindow::quoteFormServices()
{
    QuoteFormServices services;
    services.chooseFolder = [this](const std::array<std::int32_t, 10>& excluded,
                                   std::int32_t current) -> std::optional<ChosenFolder> {
        FolderChooserDialog chooser(m_session.directory(), m_options.store, activeWindowOrThis());
        std::copy(excluded.begin(), excluded.end(), chooser.ExcludedFolderIds.begin());
        chooser.IgnoreExclusions = false;
        chooser.ChosenFolderId = current;
        if (Ask::exec(chooser) != QDialog::Accepted || chooser.ChosenFolderId < 0)
            return std::nullopt;
        return ChosenFolder{chooser.ChosenFolderId, chooser.ChosenFolderName};
    };
    services.chooseAuthor = [this](const QString& surname) -> std::optional<int> {
        AuthorChooserDialog chooser(m_session.db().authors, m_options.store, activeWindowOrThis());
        chooser.setSearchText(surname);
        if (Ask::exec(chooser) != QDialog::Accepted)
            return std::nullopt;
        const int index = chooser.result().index;
        if (index < 0 || index >= m_session.db().authors.size())
            return std::nullopt;
        return index;
    };
    return services;
}

QWidget* MainWindow::activeWindowOrThis()
{
    QWidget* active = QApplication::activeModalWidget();
    return active ? active : this;
}

void MainWindow::addQuote()
{
    FolderNode* folder = m_navigator->focusedFolder();
    if (!folder)
        return;
    Database& db = m_session.db();
    QuoteEditor form(db, m_options.store, quoteFormServices(), this);
    form.FolderSlots.fill(-1);
    form.FolderSlots[0] = folder->data().FolderId;
    form.RefreshFolderList();
    const int result = Ask::exec(form);
    update();
    if (result != kSaved)
        return;

    TQuoteNodeData quote;
    std::copy(form.FolderSlots.begin(), form.FolderSlots.end(), quote.FolderIds.begin());
    quote.AuthorId = ResolveAuthor(db, form.ChosenAuthorId, typedAuthor(form.authorFields()));
    form.takeInto(quote);
    quote.DateAdded = DateTimeValue::fromQDateTime(Clock::now());
    db.quotes.push_back(quote);
    const int newIndex = int(db.quotes.size()) - 1;
    m_session.noteChange(QCoreApplication::translate("TMain", "Add Quotation"));
    saveDatabaseOrTell();

    m_authorPane->rebuild();
    onFolderFocused(folder);
    m_quoteList->clearSelection();
    const int row = m_quoteList->quoteModel()->rowOfQuote(newIndex);
    if (row >= 0)
        m_quoteList->focusRow(row, QAbstractItemView::PositionAtCenter);
    m_quoteList->viewport()->update();
    refreshStatus();
}

void MainWindow::editQuote()
{
    const int row = m_quoteList->focusedRow();
    const int index = m_quoteList->quoteModel()->quoteIndex(row);
    Database& db = m_session.db();
    if (row < 0 || index < 0 || index >= int(db.quotes.size()))
        return;
    QuoteEditor form(db, m_options.store, quoteFormServices(), this);
    const TQuoteNodeData before = db.quotes[std::size_t(index)];
    form.FolderSlots.fill(-1);
    std::copy(before.FolderIds.begin(), before.FolderIds.end(), form.FolderSlots.begin());
    form.fillFrom(before);
    const int authorIndex = db.FindAuthorById(before.AuthorId);
    if (authorIndex >= 0) {
        const TAuthorNodeData& a = db.authors[authorIndex];
        form.setAuthorFields({a.Surname.text(), a.FirstName.text(), a.Email.text(),
                              a.HomePage.text(), a.BirthDate, a.DeathDate});
        form.ChosenAuthorId = a.AuthorId;
        form.setAuthorFieldsReadOnly(true);
    }
    form.RefreshFolderList();
    const int result = Ask::exec(form);
    update();
    if (result != kSaved)
        return;

    TQuoteNodeData quote = before;
    std::copy(form.FolderSlots.begin(), form.FolderSlots.end(), quote.FolderIds.begin());
    // Names typed for a quotation without an author find or make one, as adding does.
    const QuoteEditor::AuthorFields typed = form.authorFields();
    quote.AuthorId = ResolveAuthor(db, form.ChosenAuthorId, typedAuthor(typed));
    form.takeInto(quote);
    db.quotes.edit(std::size_t(index)) = quote;
    db.QuoteChanged(index, before);
    m_session.noteChange(QCoreApplication::translate("TMain", "Edit Quotation"));
    saveDatabaseOrTell();

    QString owner;
    if (m_navigator->focusedFolder()) {
        owner = typed.surname;
        if (!typed.firstName.isEmpty())
            owner += QStringLiteral(", ") + typed.firstName;
    } else {
        owner = StoredText::decode(db.FindFolderName(quote.FolderIds[0]));
        for (int slot : {1, 2})
            if (quote.FolderIds[std::size_t(slot)] > 0)
                owner += QStringLiteral(" | ") +
                         StoredText::decode(db.FindFolderName(quote.FolderIds[std::size_t(slot)]));
    }
    m_quoteList->quoteModel()->setOwnerText(row, owner);
    m_quoteList->quoteModel()->refreshRow(row);
    m_authorPane->rebuild();
    m_quoteList->viewport()->update();
    onQuoteFocused(row);
    refreshStatus();
}
