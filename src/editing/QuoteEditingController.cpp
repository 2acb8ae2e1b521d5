// Adding and editing quotations through the quote editor.

#include "QuoteEditingController.h"

#include "AuthorChooser.h"
#include "FolderChooser.h"
#include "session/Chance.h"
#include "session/DatabaseSession.h"
#include "storage/QuoteSaving.h"
#include "storage/StoredText.h"
#include "storage/TDateTime.h"
#include "ui/Ask.h"
#include "ui/ChangeCommit.h"
#include "ui/Commands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>

namespace
{

// The modal result of a quote editor that was saved.
constexpr int kSaved = 6;

// The four texts are encoded for storage, while birth and death pass through as the date values
// the form already holds. Adding and editing both use this to hand the form's author entries to
// ResolveAuthor.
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

QuoteEditingController::QuoteEditingController(const PartContext& context, SettingsStore* store,
                                               Services services, QWidget* window)
    : QObject(window), m_context(context), m_store(store), m_services(std::move(services)),
      m_window(window)
{
    // Adding needs a folder other than the root.
    m_context.commands.handle(
        Cmd::QuoteAdd, [this] { addQuote(); },
        [this] {
            // The root can be focused but takes no quotations through this command, so a null
            // folder and RootFolderId both disable it.
            const FolderNode* folder = m_services.focusedFolder();
            return folder && folder->data().FolderId != Database::RootFolderId;
        });
    // Index 0 is a valid quotation, so only a negative answer disables the command.
    m_context.commands.handle(
        Cmd::QuoteEdit, [this] { editQuote(); }, [this] { return m_services.focusedQuote() >= 0; });
}

// Both callbacks capture this controller, so it must outlive the editor that holds them. Here each
// editor is a local object run to its end inside addQuote or editQuote.
QuoteFormServices QuoteEditingController::editorServices()
{
    QuoteFormServices services;
    services.chooseFolder = [this](const std::array<std::int32_t, 10>& excluded,
                                   std::int32_t current) -> std::optional<ChosenFolder> {
        FolderChooserDialog chooser(m_context.session.directory(), m_store, activeWindow());
        // The editor has 10 slots and the chooser 50: the copy fills the first 10, and the other
        // 40 keep the -1 they start with.
        std::copy(excluded.begin(), excluded.end(), chooser.ExcludedFolderIds.begin());
        chooser.IgnoreExclusions = false;
        chooser.ChosenFolderId = current;
        // Accepted alone is not enough: a negative id also counts as nothing chosen, so the editor
        // never receives one as a folder.
        if (Ask::exec(chooser) != QDialog::Accepted || chooser.ChosenFolderId < 0)
            return std::nullopt;
        return ChosenFolder{chooser.ChosenFolderId, chooser.ChosenFolderName};
    };
    services.chooseAuthor = [this](const QString& surname) -> std::optional<int> {
        AuthorChooserDialog chooser(m_context.session.db().authors, m_store, activeWindow());
        chooser.setSearchText(surname);
        if (Ask::exec(chooser) != QDialog::Accepted)
            return std::nullopt;
        const int index = chooser.result().index;
        // The chooser's answer is a position in the author list, not an author id, so it is
        // checked against the list's present size before the editor may index with it.
        if (index < 0 || index >= m_context.session.db().authors.size())
            return std::nullopt;
        return index;
    };
    return services;
}

QWidget* QuoteEditingController::activeWindow() const
{
    // While the quote editor runs it is the active modal widget, so a chooser opened from it
    // becomes its child and stacks above it. The main window serves when nothing modal is open.
    QWidget* active = QApplication::activeModalWidget();
    return active ? active : m_window;
}

void QuoteEditingController::addQuote()
{
    FolderNode* folder = m_services.focusedFolder();
    if (!folder)
        return;
    Database& db = m_context.session.db();
    QuoteEditor form(db, m_store, editorServices(), m_window);
    // Slot 0 takes the focused folder and the other nine stay -1, meaning unused. The form shows
    // slots only after RefreshFolderList, so that call must follow the assignments.
    form.FolderSlots.fill(-1);
    form.FolderSlots[0] = folder->data().FolderId;
    form.RefreshFolderList();
    const int result = Ask::exec(form);
    if (result != kSaved)
        return;

    QuoteRecord quote;
    std::copy(form.FolderSlots.begin(), form.FolderSlots.end(), quote.FolderIds.begin());
    // The form's takeInto leaves folders, author and date added alone, so these are set here
    // separately. ResolveAuthor gets the database itself and may add an author to it, which the
    // CommitChange below then covers together with the quotation.
    quote.AuthorId = ResolveAuthor(db, form.ChosenAuthorId, typedAuthor(form.authorFields()));
    form.takeInto(quote);
    quote.DateAdded = DateTimeValue::fromQDateTime(Clock::now());
    db.quotes.push_back(quote);
    const int newIndex = int(db.quotes.size()) - 1;
    CommitChange(m_context.session, QCoreApplication::translate("TMain", "Add Quotation"));
    Q_EMIT quoteAdded(folder, newIndex);
}

void QuoteEditingController::editQuote()
{
    const int index = m_services.focusedQuote();
    Database& db = m_context.session.db();
    if (index < 0 || index >= int(db.quotes.size()))
        return;
    QuoteEditor form(db, m_store, editorServices(), m_window);
    // A full copy, not a reference: it fills the form, seeds the edited record, and still has the
    // old values for QuoteChanged after the stored record is replaced.
    const QuoteRecord before = db.quotes[std::size_t(index)];
    form.FolderSlots.fill(-1);
    std::copy(before.FolderIds.begin(), before.FolderIds.end(), form.FolderSlots.begin());
    form.fillFrom(before);
    // When the author id is not found, ChosenAuthorId stays -1 and the fields stay editable, so
    // typed names decide the author on saving.
    const int authorIndex = db.FindAuthorById(before.AuthorId);
    if (authorIndex >= 0) {
        const AuthorRecord& a = db.authors[authorIndex];
        form.setAuthorFields({a.Surname.text(), a.FirstName.text(), a.Email.text(),
                              a.HomePage.text(), a.BirthDate, a.DeathDate});
        form.ChosenAuthorId = a.AuthorId;
        form.setAuthorFieldsReadOnly(true);
    }
    form.RefreshFolderList();
    const int result = Ask::exec(form);
    if (result != kSaved)
        return;

    // Starting from the old record keeps what the form does not carry, such as DateAdded.
    QuoteRecord quote = before;
    std::copy(form.FolderSlots.begin(), form.FolderSlots.end(), quote.FolderIds.begin());
    // Names typed for a quotation without an author find or make one, as adding does.
    const QuoteEditor::AuthorFields typed = form.authorFields();
    quote.AuthorId = ResolveAuthor(db, form.ChosenAuthorId, typedAuthor(typed));
    form.takeInto(quote);
    // The record is replaced first and QuoteChanged told afterwards, with the old copy, so that
    // both states are at hand when it runs. The commit comes last.
    db.quotes.edit(std::size_t(index)) = quote;
    db.QuoteChanged(index, before);
    CommitChange(m_context.session, QCoreApplication::translate("TMain", "Edit Quotation"));

    QString authorOwner = typed.surname;
    if (!typed.firstName.isEmpty())
        authorOwner += QStringLiteral(", ") + typed.firstName;
    // Slot 0 is named unconditionally, the next two only when their id is above 0. Slots 5, 8, -1
    // give the names of folders 5 and 8 joined by " | "; later slots are not shown.
    QString folderOwner = StoredText::decode(db.FindFolderName(quote.FolderIds[0]));
    for (int slot : {1, 2})
        if (quote.FolderIds[std::size_t(slot)] > 0)
            folderOwner += QStringLiteral(" | ") +
                           StoredText::decode(db.FindFolderName(quote.FolderIds[std::size_t(slot)]));
    Q_EMIT quoteEdited(index, authorOwner, folderOwner);
}
