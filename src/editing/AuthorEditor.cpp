/*
 * Builds the dialog in which one author's six details are typed. The constructor lays out the
 * controls and puts the window at its stored place; the caller then says whether the author is
 * new, fills the fields and runs the dialog. Saving goes through bSaveQClick(), which hands the
 * texts to AuthorEntry::check and either accepts or shows one message and returns to the field
 * concerned. Nothing here changes the author list: the caller reads fields() after acceptance and
 * builds the record itself.
 */
#include "AuthorEditor.h"

#include "session/DateField.h"
#include "session/Utilities.h"
#include "storage/TDateTime.h"
#include "ui/HelpWindow.h"
#include "ui/Launch.h"
#include "ui/MessageDialog.h"
#include "ui/StoredLength.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
const char kHelpTopic[] = "Using Pithbook\\Working with authors.htm";

QPushButton* linkButton(QWidget* parent, const char* objectName, const char* icon,
                        const QString& tip)
{
    auto* b = new QPushButton(
        QIcon(QStringLiteral(":/share/icons/actions/%1.svg").arg(QLatin1String(icon))), QString(),
        parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setToolTip(tip);
    b->setAccessibleName(tip); // a picture only: its name for screen readers
    // Push buttons in a dialog are auto-default unless told otherwise: with the focus here, Enter
    // would press this button instead of the default "&Save".
    b->setAutoDefault(false);
    // A click leaves the focus in the field being edited; Tab still gets here.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
} // namespace

// `authors` is kept as a reference until "&Save" asks for duplicates, so the list must outlive the
// dialog.
AuthorEditor::AuthorEditor(const AuthorList& authors, WindowPlace place, QWidget* parent)
    : QDialog(parent), m_authors(authors), m_place(std::move(place))
{
    setObjectName(QStringLiteral("TAuthorForm"));
    setWindowTitle(
        QCoreApplication::translate("TAuthorForm", "Pithbook - Add/Edit Author Details"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 8);
    column->setSpacing(6);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    m_surname = addField("edQName");
    m_firstName = addField("RzMultiEdit1");
    m_birth = addField("RzMultiEdit2");
    m_death = addField("RzMultiEdit3");
    m_email = addField("RzMultiEdit5");
    m_homePage = addField("RzMultiEdit6");
    // The names are stored in at most 30 bytes, the addresses in 100 and 255.
    LimitStoredLength(m_surname, AuthorRecord::EnteredSurnameLimit);
    LimitStoredLength(m_firstName, AuthorRecord::EnteredSurnameLimit);
    // AuthorEntry::apply cuts at the same 100 and 255. Change both places together, or text
    // accepted here would be cut when stored, or refused here though it fits.
    LimitStoredLength(m_email, 100);
    LimitStoredLength(m_homePage, 255);
    const QString dateFormat = DateField::format();
    for (QLineEdit* date : {m_birth, m_death}) {
        date->setPlaceholderText(dateFormat);
        // 15 cannot be a month, so the sample shows which number is the day whatever the system's
        // order.
        date->setToolTip(
            QCoreApplication::translate("TAuthorForm", "A date such as %1; empty when not known")
                .arg(DateField::text(DateTimeValue::fromDate(QDate(1970, 3, 15)))));
    }

    auto* mail = linkButton(this, "MMButton3", "author-email",
                            QCoreApplication::translate("TAuthorForm", "Send an e-mail"));
    auto* home =
        linkButton(this, "MMButton5", "author-homepage",
                   QCoreApplication::translate("TAuthorForm", "Open the home page in the browser"));
    // Both buttons read their field at the click, so an address typed but not yet saved can be
    // tried.
    connect(mail, &QPushButton::clicked, this, [this] { OpenUrlOrMail(m_email->text()); });
    connect(home, &QPushButton::clicked, this, [this] { OpenUrlOrMail(m_homePage->text()); });

    // QT_TRANSLATE_NOOP just marks a caption for the translators; the loop below translates it,
    // under the same context name.
    const std::pair<const char*, QLineEdit*> rows[] = {
        {QT_TRANSLATE_NOOP("TAuthorForm", "Author's Surname"), m_surname},
        {QT_TRANSLATE_NOOP("TAuthorForm", "Author's Firstname"), m_firstName},
        {QT_TRANSLATE_NOOP("TAuthorForm", "Date Of Birth"), m_birth},
        {QT_TRANSLATE_NOOP("TAuthorForm", "Date Of Death"), m_death},
        {QT_TRANSLATE_NOOP("TAuthorForm", "Contact E-mail"), m_email},
        {QT_TRANSLATE_NOOP("TAuthorForm", "Home Page URL"), m_homePage}};
    int r = 0;
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(QCoreApplication::translate("TAuthorForm", caption), this);
        label->setBuddy(field);
        grid->addWidget(label, r, 0);
        grid->addWidget(field, r, 1);
        ++r;
    }
    // Rows count from 0: 4 is the e-mail and 5 the home page in the table above. A row put in
    // before them has to move these numbers too.
    grid->addWidget(mail, 4, 2);
    grid->addWidget(home, 5, 2);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* help =
        new QPushButton(QIcon(QStringLiteral(":/share/icons/ui/help-button.svg")), QString(), this);
    help->setObjectName(QStringLiteral("MMButton4"));
    help->setToolTip(QCoreApplication::translate("TAuthorForm", "Help"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QString::fromLatin1(kHelpTopic)); });
    auto* save = new QPushButton(QCoreApplication::translate("TAuthorForm", "&Save"), this);
    save->setObjectName(QStringLiteral("bSaveQ"));
    // Enter in a field presses this button and so runs the checks.
    save->setDefault(true);
    auto* cancel = new QPushButton(QCoreApplication::translate("TAuthorForm", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("bCancelQ"));
    cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &AuthorEditor::bSaveQClick);
    // Cancel goes through done() as accept() does, so the window's place is kept either way.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    // Tab goes as the controls are laid out: down the fields, each button
    // after the field it acts on, then the buttons at the bottom.
    QWidget* const order[] = {m_surname, m_firstName, m_birth, m_death, m_email, mail,
                              m_homePage, home,       help,    save,    cancel};
    // Each call puts the second control right after the first, so the pairs are joined from the
    // front: eleven controls, ten calls.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // A fixed size: the designed one, or what the fonts in use need.
    setFixedSize(QSize(ClientWidth, ClientHeight).expandedTo(sizeHint()));
    m_place.restore(this);
    m_surname->setFocus();
}

QLineEdit* AuthorEditor::addField(const char* objectName)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(objectName));
    return field;
}

void AuthorEditor::setFields(const AuthorEntry::Fields& f)
{
    m_surname->setText(f.surname);
    m_firstName->setText(f.firstName);
    m_birth->setText(f.birthDate);
    m_death->setText(f.deathDate);
    m_email->setText(f.email);
    m_homePage->setText(f.homePage);
}

void AuthorEditor::setFieldFrames(bool shown)
{
    for (QLineEdit* f : {m_surname, m_firstName, m_birth, m_death, m_email, m_homePage})
        f->setFrame(shown);
}

AuthorEntry::Fields AuthorEditor::fields() const
{
    // Filled by position, in the order Fields declares its members; two swapped texts would still
    // compile.
    return AuthorEntry::Fields{m_surname->text(), m_firstName->text(), m_birth->text(),
                               m_death->text(),   m_email->text(),     m_homePage->text()};
}

void AuthorEditor::bSaveQClick()
{
    const AuthorEntry::Fields f = fields();
    // m_isNewAuthor starts out true, so a caller editing an author has to clear it first: with its
    // names unchanged, the author would otherwise be found as its own duplicate.
    const AuthorEntry::Check found = AuthorEntry::check(f, m_authors, m_isNewAuthor);
    switch (found) {
    case AuthorEntry::Check::Ok:
        accept();
        return;
    case AuthorEntry::Check::EmptySurname:
        MessageOk(
            Error, QCoreApplication::translate("TAuthorForm", "Please enter an author name."),
            HelpReference(QStringLiteral("Application Dialog Messages\\Duplicate records.htm")));
        m_surname->setFocus();
        return;
    case AuthorEntry::Check::BadBirthDate:
    case AuthorEntry::Check::BadDeathDate: {
        // One flag picks the caption, the text and the field to return to. When both dates are
        // unreadable the birth date is reported, and the death date comes up at the next "&Save".
        const bool birth = found == AuthorEntry::Check::BadBirthDate;
        MessageOk(Error,
                  DateField::unreadableMessage(
                      birth ? QCoreApplication::translate("TAuthorForm", "Date Of Birth")
                            : QCoreApplication::translate("TAuthorForm", "Date Of Death"),
                      birth ? f.birthDate : f.deathDate),
                  QString());
        (birth ? m_birth : m_death)->setFocus();
        return;
    }
    case AuthorEntry::Check::Duplicate:
        MessageOk(
            Warning,
            QCoreApplication::translate("TAuthorForm", "An author already exists under this name."),
            HelpReference(QStringLiteral("Application Dialog Messages\\Deleting.htm")));
        m_surname->setFocus();
        return;
    }
}

void AuthorEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // People start with the name.
    m_surname->setFocus();
}

void AuthorEditor::done(int result)
{
    // Taken before QDialog::done hides the window, and on both ways out, accepted or rejected.
    m_place.remember(this);
    QDialog::done(result);
}
