/*
 * Drives the quote editor the way a user does, by typing, clicking, dropping text and answering
 * questions, then reads the outcome from the controls, from takeInto() and from the settings file.
 * Fixture supplies the database, a private settings file and queued answers in place of the two
 * choosers. Messages, font and colour dialogs and opened links run through global seams, so
 * answers are queued before the action that needs them and the seams are reset between tests.
 * Editors come mostly from Fixture::form(), which fills the folder slots and then refreshes the
 * list.
 */
#include "storage/StoredText.h"
#include "session/Settings.h"
#include "editing/QuoteEditor.h"
#include "storage/TDateTime.h"
#include "ui/Ask.h"
#include "ui/HistoryComboBox.h"
#include "ui/Launch.h"
#include "ui/MessageDialog.h"
#include "../common/FocusChain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QAccessible>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

namespace
{
// The settings section in which the editor keeps its history lists and its window size; the tests
// read and write it directly.
const QString kSubkey = QString::fromLatin1(SettingsKeys::QuoteForm);

// Birth date, e-mail address and home page are the same for each author made here, and
// choosingAnAuthor() compares the editor's fields and the opened links with them.
AuthorRecord author(std::int32_t id, const char* surname, const char* firstName)
{
    AuthorRecord a;
    a.AuthorId = id;
    a.Surname.assign(surname);
    a.FirstName.assign(firstName);
    a.BirthDate = 100.0;
    a.Email.assign("oscar@example.org");
    a.HomePage.assign("https://example.org/wilde");
    return a;
}

// A database with folders 101..112 ("Folder 1".."Folder 12") under the root and two authors; the
// folder chooser and the author chooser answer from queues and note what
// they were asked.
struct Fixture {
    // Members are built in this order, so the directory exists when the store takes its path from
    // it. They are destroyed in reverse, which lets the store go before the directory is removed.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    Database db;
    // Answers are taken from the front, one for each time a chooser is opened. An empty queue
    // counts as a cancelled chooser.
    QList<std::optional<ChosenFolder>> folderAnswers;
    QList<std::optional<int>> authorAnswers;
    std::array<std::int32_t, 10> lastExcluded{};
    // Starts at -2 because the editor passes -1 when it has no folder to preselect; the two cases
    // "not asked" and "asked without a folder" stay distinguishable.
    std::int32_t lastCurrent = -2;
    QString lastSurname;

    Fixture()
    {
        db.buildDefaultTree();
        FolderNode* root = db.FindFolderNode(0);
        // The counter holds the last id given out, so with 101 the first folder added, "Folder 2",
        // gets 102. Folder 101 is already in the default tree, which is why the loop starts at 2.
        db.NextFolderId = 101; // "Folder N" gets id 100 + N
        for (int i = 2; i <= 12; ++i)
            db.AddFolderNode(root, QStringLiteral("Folder %1").arg(i).toLatin1());
        db.authors.append(author(100, "Wilde", "Oscar"));
        db.authors.append(author(101, "Austen", "Jane"));
        // The seams are global and may still hold answers or log entries. They are emptied first,
        // so that the unattended mode set next is not undone by the reset.
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        AskSeam::reset();
    }
    // A failed check returns from the test at once, but the destructor still runs, so the next
    // test does not inherit queued answers or logged messages.
    ~Fixture()
    {
        MessageSeam::reset();
        AskSeam::reset();
    }

    // The callbacks keep a pointer to this fixture, so it must stay where it is and outlive the
    // editors built from it. The tests declare it first for that reason.
    QuoteFormServices services()
    {
        QuoteFormServices s;
        s.chooseFolder = [this](const std::array<std::int32_t, 10>& excluded,
                                std::int32_t current) {
            lastExcluded = excluded;
            lastCurrent = current;
            return folderAnswers.isEmpty() ? std::nullopt : folderAnswers.takeFirst();
        };
        s.chooseAuthor = [this](const QString& surname) {
            lastSurname = surname;
            return authorAnswers.isEmpty() ? std::nullopt : authorAnswers.takeFirst();
        };
        return s;
    }

    // Folder 101 is the default so that a save is not refused for want of a folder. The slots are
    // plain data; without the refresh after filling them the list box would still show the rows
    // from before.
    std::unique_ptr<QuoteEditor> form(std::initializer_list<std::int32_t> slots = {101})
    {
        auto f = std::make_unique<QuoteEditor>(db, &store, services());
        int i = 0;
        for (std::int32_t id : slots)
            f->FolderSlots[std::size_t(i++)] = id;
        f->RefreshFolderList();
        return f;
    }

    // Unexpected messages (none queued) fail the test.
    QStringList unexpected() const
    {
        QStringList out;
        for (const auto& e : MessageSeam::log())
            if (e.unexpected)
                out << e.text;
        return out;
    }
};

// Stops the whole run when a control is missing, which is why callers use the pointer without
// checking it. The name is looked up at any depth below the widget.
template <typename T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Simulated keys and focus checks need an active window. If it does not become active there is
// just a warning, and the test goes on to its own checks.
void showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("window not active");
}

// Makes the row both the current one and the sole selected one, whatever was selected before.
void selectRow(QListWidget* list, int row)
{
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Searches depth first through the submenus and returns the first action whose text is exactly
// equal, or null. An action that opens a submenu is compared itself before its entries are
// searched.
QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* inner = menuAction(a->menu(), text))
                return inner;
    }
    return nullptr;
}

// Gives the fields distinct values away from their defaults, so that a field lost or swapped on
// the way through the editor changes the encoded record. The year is negative to include the check
// box for it, and strikeout is off while the other styles are on.
QuoteRecord everyField()
{
    QuoteRecord q;
    q.Source.assign("Commentarii de Bello Gallico");
    q.QuoteYear = -49;
    q.IconIndex = 7;
    q.Rating = 90;
    q.Favorite = 1;
    q.FontName.assign("DejaVu Serif");
    // The lowest byte is red: the editor offers this value as the colour 0x99, 0x66, 0x33.
    q.TextColor = 0x00336699;
    q.FontSize = 13;
    q.Bold = 1;
    q.Underline = 1;
    q.StrikeOut = 0;
    q.Italic = 1;
    q.Edition.assign("Loeb");
    q.PageNumber.assign("12-13");
    q.Publisher.assign("Harvard");
    q.City.assign("Cambridge, Mass.");
    q.Language.assign("Latin");
    q.CopyrightDate = 7000.25;
    // Line breaks, an empty line, a tab and bytes above 0x7F are in the text because they are what
    // a trip through a text editor could alter.
    q.Text = QByteArray("Alea iacta est.\r\n\r\n\tThe die is cast \xE9\x80\xA0!");
    // The length is a separate field and counts stored bytes, so it has to be set together with
    // the text.
    q.TextLength = int(q.Text.size());
    return q;
}
} // namespace

class TestQuoteForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensEmpty()
    {
        Fixture fx;
        // Built directly and not through form(), which would already have filled the first slot.
        QuoteEditor f(fx.db, &fx.store, fx.services());
        QCOMPARE(f.windowTitle(), QStringLiteral("Ovix - Pithbook / Quote Details"));
        QCOMPARE(f.minimumSize(), QSize(561, 500));
        for (std::int32_t slot : f.FolderSlots)
            QCOMPARE(slot, -1);
        QCOMPARE(f.ChosenAuthorId, -1);
        QVERIFY(!f.Modified);
        QVERIFY(child<QPushButton>(f, "Button1")->isEnabled());
        QCOMPARE(child<QLineEdit>(f, "edQDate")->maxLength(), 10);
        QCOMPARE(child<QLineEdit>(f, "seRate")->maxLength(), 3);
        QCOMPARE(child<QLineEdit>(f, "RzMultiEdit7")->maxLength(), 40);
        QCOMPARE(child<QLineEdit>(f, "RzMultiEdit8")->maxLength(), 40);
        QCOMPARE(child<QComboBox>(f, "RzComboBox3")->currentText(), QString());
        // The limit counts stored bytes: Greek letters take six ("&#913;").
        auto* edition = child<QLineEdit>(f, "RzMultiEdit7");
        // Six letters take 36 of the 40 bytes. The seventh would make 42 and is refused, although
        // the field then holds far fewer than 40 characters.
        for (QChar c : QString::fromUtf8("ΑΒΓΔΕΖΗΘ"))
            edition->insert(c); // as typed, one at a time
        QCOMPARE(edition->text(), QString::fromUtf8("ΑΒΓΔΕΖ"));
        edition->clear();
        // Plain letters take one byte each, so here the limit falls at the fortieth character.
        QTest::keyClicks(edition, QStringLiteral("x").repeated(45));
        QCOMPARE(edition->text().size(), 40);
        // A surname keeps what the record will: four Cyrillic letters of seven bytes.
        auto* surname = child<QLineEdit>(f, "edQName");
        // Four letters take 28 bytes; the fifth would bring the surname to 35 and is not accepted.
        for (QChar c : QString::fromUtf8("Цветаева"))
            surname->insert(c);
        QCOMPARE(surname->text(), QString::fromUtf8("Цвет"));

        // No authors: the chooser button stays off.
        Database empty;
        // A null settings store is allowed: the editor then opens without remembered values.
        QuoteEditor none(empty, nullptr, fx.services());
        QVERIFY(!child<QPushButton>(none, "Button1")->isEnabled());
    }

    void languagesOnFirstUseThenAsStored()
    {
        Fixture fx;
        {
            auto f = fx.form();
            QCOMPARE(f->languageHistory(),
                     QStringList({QStringLiteral("English (UK)"), QStringLiteral("English (US)"),
                                  QStringLiteral("French"), QStringLiteral("German"),
                                  QStringLiteral("Spanish")}));
            auto* language = child<QComboBox>(*f, "RzComboBox3");
            language->setEditText(QStringLiteral("Latin"));
            child<QComboBox>(*f, "RzComboBox1")->setEditText(QStringLiteral("Penguin"));
            child<QComboBox>(*f, "RzComboBox2")->setEditText(QStringLiteral("London"));
            child<QComboBox>(*f, "RzMultiEdit4")->setEditText(QStringLiteral("Hamlet"));
            // The text is needed for the save to go through, since a blank one would bring up a
            // question.
            f->SetQuoteText(QStringLiteral("To be"));
            child<QPushButton>(*f, "bSaveQ")->click();
            QCOMPARE(f->result(), int(MrYes));
        }
        // The editor started with five standard languages and adds the new one behind them, so
        // "Latin" is looked for at the end. The four lists do not name their keys alike: languages
        // count in "MRU.Lang.count", sources in "MRU.SourceItems", and source entries have no dot
        // before the number.
        QCOMPARE(fx.store
                     .readSubkeyList(kSubkey, QStringLiteral("MRU.Lang.count"),
                                     QStringLiteral("MRU.Lang."))
                     .last(),
                 QStringLiteral("Latin"));
        QCOMPARE(fx.store.readSubkeyInt(kSubkey, QStringLiteral("MRU.SourceItems")), 1);
        QCOMPARE(fx.store.readSubkeyString(kSubkey, QStringLiteral("MRU.Source0")),
                 QStringLiteral("Hamlet"));
        QCOMPARE(fx.store.readSubkeyString(kSubkey, QStringLiteral("MRU.PubNames.0")),
                 QStringLiteral("Penguin"));
        QCOMPARE(fx.store.readSubkeyString(kSubkey, QStringLiteral("MRU.City.0")),
                 QStringLiteral("London"));

        // What was stored is offered from now on, and only that.
        fx.store.writeSubkeyList(
            kSubkey, QStringLiteral("MRU.Lang.count"), QStringLiteral("MRU.Lang."),
            {QStringLiteral("Latin"), QStringLiteral("Greek"), QStringLiteral("LATIN")});
        // Of "Latin", "Greek" and "LATIN" two remain: entries that differ in case alone are merged
        // and the first spelling is kept. The standard languages do not return once a list is
        // stored.
        auto again = fx.form();
        QCOMPARE(again->languageHistory(),
                 QStringList({QStringLiteral("Latin"), QStringLiteral("Greek")}));
        QCOMPARE(again->sourceHistory(), QStringList({QStringLiteral("Hamlet")}));
        QCOMPARE(child<QComboBox>(*again, "RzComboBox3")->currentText(), QString());

        // Saving again: an entry held in another case is not added twice.
        child<QComboBox>(*again, "RzComboBox3")->setEditText(QStringLiteral("greek"));
        again->SetQuoteText(QStringLiteral("x"));
        child<QPushButton>(*again, "bSaveQ")->click();
        QCOMPARE(again->languageHistory().size(), 2);
        QVERIFY(fx.unexpected().isEmpty());
    }

    void editAndRemoveActOnTheSlotBehindTheRow()
    {
        // Slots may have gaps, while the list box shows just the filled ones, so row and slot
        // numbers drift apart as soon as a folder is removed. Each step below would hit the wrong
        // folder if the row number were used as the slot number.
        Fixture fx;
        auto f = fx.form({101, 102, 103, 104});
        auto* list = child<QListWidget>(*f, "ListBox1");
        QCOMPARE(list->count(), 4);

        selectRow(list, 1);
        child<QPushButton>(*f, "MMButton2")->click(); // Remove "Folder 2", slot 1
        // The slots now read 101, -1, 103, 104 and the rows 0, 1, 2 stand for slots 0, 2 and 3.
        QCOMPARE(f->FolderSlots[1], -1);
        QCOMPARE(list->count(), 3);
        QVERIFY(f->Modified);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Folder 3"));

        // Row 1 now shows slot 2: Edit changes slot 2, and the chooser was
        // told the current slots and the row's folder.
        fx.folderAnswers << ChosenFolder{110, QStringLiteral("Folder 10")};
        selectRow(list, 1);
        child<QPushButton>(*f, "MMButton1")->click();
        // The chooser receives the folder being edited as the current one, and it is also still
        // among the excluded slots.
        QCOMPARE(fx.lastCurrent, 103);
        QCOMPARE(fx.lastExcluded[2], 103);
        QCOMPARE(f->FolderSlots[2], 110);
        QCOMPARE(f->FolderSlots[1], -1);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Folder 10"));

        // Removing row 2 empties slot 3.
        selectRow(list, 2);
        child<QPushButton>(*f, "MMButton2")->click();
        QCOMPARE(f->FolderSlots[3], -1);
        QCOMPARE(f->FolderSlots[2], 110);

        // Add fills the first empty slot after slot 0, without a preselection.
        fx.folderAnswers << ChosenFolder{111, QStringLiteral("Folder 11")};
        child<QPushButton>(*f, "Button2")->click();
        QCOMPARE(fx.lastCurrent, -1);
        // The gap left by the first removal is filled before anything is put behind it; the slots
        // are now 101, 111, 110, -1.
        QCOMPARE(f->FolderSlots[1], 111);
        QCOMPARE(list->count(), 3);

        // A cancelled chooser changes nothing.
        const auto before = f->FolderSlots;
        // The queue is empty by now, so the chooser answers as if cancelled.
        child<QPushButton>(*f, "Button2")->click();
        QCOMPARE(f->FolderSlots, before);
    }

    void folderButtonsFollowTheList()
    {
        Fixture fx;
        auto f = fx.form({101});
        auto* list = child<QListWidget>(*f, "ListBox1");
        auto* add = child<QPushButton>(*f, "Button2");
        auto* edit = child<QPushButton>(*f, "MMButton1");
        auto* remove = child<QPushButton>(*f, "MMButton2");
        QVERIFY(add->isEnabled());
        QVERIFY(!edit->isEnabled());
        QVERIFY(!remove->isEnabled());
        selectRow(list, 0);
        QVERIFY(edit->isEnabled());
        QVERIFY(!remove->isEnabled()); // the last folder cannot go
        // Clicking a disabled button does nothing, so folder 101 must still be in its slot.
        remove->click();
        QCOMPARE(f->FolderSlots[0], 101);

        // All ten slots are taken, so there is no room to add another, while removing one is
        // possible again.
        auto full = fx.form({101, 102, 103, 104, 105, 106, 107, 108, 109, 110});
        QVERIFY(!child<QPushButton>(*full, "Button2")->isEnabled());
        selectRow(child<QListWidget>(*full, "ListBox1"), 9);
        QVERIFY(child<QPushButton>(*full, "MMButton2")->isEnabled());

        // Slots naming folders that are gone, or the root, show no row.
        auto odd = fx.form({0, 555, 102});
        QCOMPARE(child<QListWidget>(*odd, "ListBox1")->count(), 1);
    }

    void savingWithoutAFolderIsRefused()
    {
        Fixture fx;
        // The root's id 0 in a slot does not count as a folder for the quote, so the save has to
        // stop.
        auto f = fx.form({0}); // added from the root folder
        f->show();
        MessageSeam::queueAnswer(MrYes);
        child<QPushButton>(*f, "bSaveQ")->click();
        QVERIFY(f->isVisible());
        // The text is blank as well, yet just one message appears: the folder check comes first
        // and ends the save before the blank text is asked about.
        QCOMPARE(MessageSeam::log().size(), 1);
        const auto& m = MessageSeam::log().first();
        QCOMPARE(m.kind, Error);
        QCOMPARE(m.text,
                 QStringLiteral("You must choose at least one category to place this quote into."));
        QVERIFY(m.helpReference.endsWith(
            QStringLiteral("Application Dialog Messages\\Duplicate records.htm")));
        QCOMPARE(child<QLineEdit>(*f, "edQName")->text(), QString()); // step 2 not reached
        QVERIFY(fx.unexpected().isEmpty());
    }

    void blankTextAsksOnce()
    {
        Fixture fx;
        auto f = fx.form();
        f->show();
        f->SetQuoteText(QStringLiteral("  \r\n\t "));
        // Both No and Cancel must leave the editor open. Each click on Save asks once, which gives
        // the two log entries below.
        for (int answer : {int(MrNo), int(MrCancel)}) {
            MessageSeam::queueAnswer(answer);
            child<QPushButton>(*f, "bSaveQ")->click();
            QVERIFY(f->isVisible());
        }
        QCOMPARE(MessageSeam::log().size(), 2);
        const auto& m = MessageSeam::log().first();
        QCOMPARE(m.kind, Warning);
        QCOMPARE(m.text, QStringLiteral("Are you sure you want to enter a blank quote?"));
        QCOMPARE(m.captions, QStringList({QStringLiteral("&Yes"), QStringLiteral("&No"),
                                          QStringLiteral("&Cancel")}));
        QVERIFY(m.helpReference.endsWith(
            QStringLiteral("Application Dialog Messages\\Blank quote.htm")));
        // The empty surname became "Unknown" although the save stopped.
        QCOMPARE(child<QLineEdit>(*f, "edQName")->text(), QStringLiteral("Unknown"));

        MessageSeam::queueAnswer(MrYes);
        child<QPushButton>(*f, "bSaveQ")->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(f->result(), int(MrYes));
        QCOMPARE(MessageSeam::log().size(), 3);
        // Old text and length are put in first, so the checks show that blank text replaces them
        // and is not skipped as if nothing had been entered.
        QuoteRecord q;
        q.Text = "old";
        q.TextLength = 3;
        f->takeInto(q);
        QCOMPARE(q.Text, QByteArray("  \r\n\t "));
        // Two blanks, a carriage return, a line feed, a tab and a blank make six bytes: the text
        // is stored untrimmed.
        QCOMPARE(q.TextLength, 6);
        QCOMPARE(f->authorFields().surname, QStringLiteral("Unknown"));
        QVERIFY(fx.unexpected().isEmpty());
    }

    void cancelAsksOnlyAfterRealChanges()
    {
        Fixture fx;
        auto f = fx.form();
        showActive(*f);
        // Icon, font and colour are no changes to protect.
        child<QToolButton>(*f, "TBSubmenuItem1")->menu()->actions().at(3)->trigger();
        // The answer must be queued before the action, because the dialog is asked for inside
        // trigger().
        AskSeam::queueFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        f->findChild<QAction*>(QStringLiteral("actFont"))->trigger();
        AskSeam::queueColor(QColor(Qt::red));
        f->findChild<QAction*>(QStringLiteral("actColour"))->trigger();
        QVERIFY(!f->Modified);
        child<QPushButton>(*f, "bCancelQ")->click();
        QCOMPARE(f->result(), int(MrNo));
        QVERIFY(MessageSeam::log().isEmpty());

        // Typing is.
        auto g = fx.form();
        showActive(*g);
        auto* source = child<QComboBox>(*g, "RzMultiEdit4");
        source->setFocus();
        // Real key events are used because text set by the program does not mark the editor as
        // modified.
        QTest::keyClicks(source, QStringLiteral("Walden"));
        QVERIFY(g->Modified);
        MessageSeam::queueAnswer(MrNo); // "&Keep Editing"
        child<QPushButton>(*g, "bCancelQ")->click();
        QVERIFY(g->isVisible());
        const auto& m = MessageSeam::log().last();
        QCOMPARE(m.kind, Confirmation);
        QCOMPARE(m.text,
                 QStringLiteral("Are you sure you want to cancel any changes to this quote?"));
        // The buttons say what they do; there is no third.
        QCOMPARE(m.captions, QStringList({QStringLiteral("&Discard Changes"),
                                          QStringLiteral("&Keep Editing")}));
        QVERIFY(m.helpReference.endsWith(
            QStringLiteral("Application Dialog Messages\\Cancel changes.htm")));
        MessageSeam::queueAnswer(MrCancel); // closing the message keeps it open too
        child<QPushButton>(*g, "bCancelQ")->click();
        QVERIFY(g->isVisible());

        // Esc asks with its own words; the first button closes.
        MessageSeam::queueAnswer(MrYes);
        QTest::keyClick(source, Qt::Key_Escape);
        QVERIFY(!g->isVisible());
        // Leaving by Cancel or Esc gives MrNo, whereas the title bar gives MrCancel, as the next
        // test checks.
        QCOMPARE(g->result(), int(MrNo));
        QCOMPARE(MessageSeam::log().last().text,
                 QStringLiteral("Are you sure you want to abort any changes to this quote?"));
        QVERIFY(fx.unexpected().isEmpty());
    }

    void titleBarCloseAsksWhenThereAreChanges()
    {
        Fixture fx;
        auto f = fx.form();
        f->show();
        QVERIFY(f->close());
        QCOMPARE(f->result(), int(MrCancel));
        QVERIFY(MessageSeam::log().isEmpty());

        auto g = fx.form();
        showActive(*g);
        auto* text = child<QTextEdit>(*g, "rve");
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("Typed work"));
        QVERIFY(g->Modified);
        MessageSeam::queueAnswer(MrNo);
        // close() returns false when the question is answered with No: the window stays and, as
        // checked next, so does the typed text.
        QVERIFY(!g->close());
        QVERIFY(g->isVisible());
        QCOMPARE(g->GetQuoteText(), QStringLiteral("Typed work"));
        MessageSeam::queueAnswer(MrYes);
        QVERIFY(g->close());
        QCOMPARE(g->result(), int(MrCancel));
        QCOMPARE(MessageSeam::log().size(), 2);
        QCOMPARE(MessageSeam::log().last().text,
                 QStringLiteral("Are you sure you want to cancel any changes to this quote?"));
        QVERIFY(fx.unexpected().isEmpty());
    }

    // Values put in through the editor's own functions must not lead to a question on cancelling,
    // or opening a stored quote and closing it again would already ask.
    void fillingByTheProgramIsNoChange()
    {
        Fixture fx;
        auto f = fx.form();
        f->fillFrom(everyField());
        f->setAuthorFields(
            {QStringLiteral("Caesar"), QStringLiteral("Gaius"), QString(), QString(), -20000, 0});
        f->SetQuoteText(QStringLiteral("set"));
        QVERIFY(!f->Modified);

        // The text editor's changes count always; showing starts afresh.
        child<QTextEdit>(*f, "rve")->insertPlainText(QStringLiteral("more"));
        QVERIFY(f->Modified);
        // Showing clears the mark even after a change to the text and sets the cursor to the
        // start. Other tests rely on this and set their text before show().
        f->show();
        QVERIFY(!f->Modified);
        QCOMPARE(child<QTextEdit>(*f, "rve")->textCursor().position(), 0);

        // "Clear all" is the user's doing.
        f->findChild<QAction*>(QStringLiteral("actClearAll"))->trigger();
        QVERIFY(f->Modified);
        QCOMPARE(f->GetQuoteText(), QString());
    }

    // The year field filters typed keys: from "1a2-.5 x" the letters, the minus and the blank are
    // dropped and "12.5" is left. Two Backspaces take away "5" and the point, after which the
    // percent sign and the apostrophe are accepted.
    void yearAndRatingKeys()
    {
        Fixture fx;
        auto f = fx.form();
        showActive(*f);
        auto* year = child<QLineEdit>(*f, "edQDate");
        auto* rate = child<QLineEdit>(*f, "seRate");
        year->setFocus();
        QTest::keyClicks(year, QStringLiteral("1a2-.5 x"));
        QCOMPARE(year->text(), QStringLiteral("12.5"));
        QTest::keyClick(year, Qt::Key_Backspace);
        QTest::keyClick(year, Qt::Key_Backspace);
        QTest::keyClicks(year, QStringLiteral("%'"));
        QCOMPARE(year->text(), QStringLiteral("12%'"));
        rate->setFocus();
        QTest::keyClicks(rate, QStringLiteral("2500"));
        // The rating holds three characters, so the last zero of "2500" is lost.
        QCOMPARE(rate->text(), QStringLiteral("250"));

        QuoteRecord q;
        f->takeInto(q);
        // "12%'" passes the key filter but is no number, and the year becomes 0 instead of the
        // leading 12.
        QCOMPARE(q.QuoteYear, 0);
        QCOMPARE(q.Rating, 250);

        year->setText(QStringLiteral("%"));
        child<QCheckBox>(*f, "cbBI")->setChecked(true);
        f->takeInto(q);
        QCOMPARE(q.QuoteYear, 0);
        year->setText(QStringLiteral("44"));
        f->takeInto(q);
        // The check box supplies the sign, so 44 is stored as -44. With unreadable text, as just
        // before, the result stays 0.
        QCOMPARE(q.QuoteYear, -44);
    }

    void caseCommandsChangeTheSelection()
    {
        Fixture fx;
        auto f = fx.form();
        auto* text = child<QTextEdit>(*f, "rve");
        f->SetQuoteText(QStringLiteral("say: hello world(foo)bar\r\nNEXT line"));
        f->show();
        QVERIFY(!f->Modified);
        auto* menu = f->findChild<QMenu*>(QStringLiteral("menuText"));
        // Nothing selected: nothing happens.
        menuAction(menu, QStringLiteral("Capitalize"))->trigger();
        QVERIFY(!f->Modified);

        QTextCursor c = text->textCursor();
        c.setPosition(5);
        // Positions 5 to 24 cover "hello world(foo)bar" and leave out "say: ". That "say" stays
        // small in the result proves that the command keeps to the selection.
        c.setPosition(24, QTextCursor::KeepAnchor);
        text->setTextCursor(c);
        menuAction(menu, QStringLiteral("Capitalize"))->trigger();
        QCOMPARE(f->GetQuoteText(), QStringLiteral("say: Hello World(Foo)Bar\r\nNEXT line"));
        QVERIFY(f->Modified);
        // The replaced text must remain selected, so that a second case command can follow without
        // selecting again.
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("Hello World(Foo)Bar"));

        text->selectAll();
        f->findChild<QAction*>(QStringLiteral("actUppercase"))->trigger();
        QCOMPARE(f->GetQuoteText(), QStringLiteral("SAY: HELLO WORLD(FOO)BAR\r\nNEXT LINE"));
        f->findChild<QAction*>(QStringLiteral("actLowercase"))->trigger();
        QCOMPARE(f->GetQuoteText(), QStringLiteral("say: hello world(foo)bar\r\nnext line"));
        menuAction(menu, QStringLiteral("Capitalize"))->trigger();
        // A line break is no word delimiter.
        QCOMPARE(f->GetQuoteText(), QStringLiteral("Say: Hello World(Foo)Bar\r\nnext Line"));
    }

    void fillAndTakeBackEveryField()
    {
        Fixture fx;
        auto f = fx.form();
        const QuoteRecord original = everyField();
        f->fillFrom(original);
        QCOMPARE(child<QLineEdit>(*f, "edQDate")->text(), QStringLiteral("49"));
        QVERIFY(child<QCheckBox>(*f, "cbBI")->isChecked());
        QVERIFY(child<QCheckBox>(*f, "CheckBox1")->isChecked());
        QCOMPARE(child<QToolButton>(*f, "TBSubmenuItem1")->text(), QStringLiteral("Icon 7"));
        QVERIFY(!child<QLineEdit>(*f, "RzMultiEdit9")->text().isEmpty());
        const QFont font = child<QTextEdit>(*f, "rve")->font();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
        QVERIFY(font.bold() && font.italic() && font.underline() && !font.strikeOut());

        QuoteRecord back;
        // These four fields are not edited on the form. They get values of their own here to show
        // that takeInto() leaves them as they are.
        back.AuthorId = 42;
        back.FolderIds = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
        back.DateAdded = 45555.5;
        back.Reserved4 = 3;
        f->takeInto(back);
        QCOMPARE(back.AuthorId, 42);
        QCOMPARE(back.FolderIds[0], 9);
        QCOMPARE(back.DateAdded, 45555.5);
        QCOMPARE(back.Reserved4, 3);
        // Now the untouched fields are made equal to the original, so that comparing the two
        // encoded records tests all the others in one step.
        back.AuthorId = original.AuthorId;
        back.FolderIds = original.FolderIds;
        back.DateAdded = original.DateAdded;
        back.Reserved4 = original.Reserved4;
        QCOMPARE(RecordImage::encode(back), RecordImage::encode(original));

        // A record without font, date or text keeps what the editor holds.
        auto fresh = fx.form();
        QuoteRecord bare;
        // An empty record must not blank out the font: the editor keeps its Verdana in size 8 and
        // hands that back, while date, text length and year come out as zero.
        fresh->fillFrom(bare);
        QuoteRecord out;
        fresh->takeInto(out);
        QCOMPARE(out.FontName.text(), QStringLiteral("Verdana"));
        QCOMPARE(out.FontSize, 8);
        QCOMPARE(out.CopyrightDate, 0.0);
        QCOMPARE(out.TextLength, 0);
        QCOMPARE(out.QuoteYear, 0);
    }

    void fontAndColourButtons()
    {
        Fixture fx;
        auto f = fx.form();
        QuoteRecord q = everyField();
        f->fillFrom(q);
        // The new font has neither bold nor italic, although the record loaded before had both.
        // The zeros checked below show that styles are replaced and not added up.
        QFont chosen(QStringLiteral("DejaVu Sans Mono"), 17);
        chosen.setStrikeOut(true);
        AskSeam::queueFont(chosen);
        f->findChild<QAction*>(QStringLiteral("actFont"))->trigger();
        const QFont offered = AskSeam::lastInitial().value<QFont>();
        QCOMPARE(offered.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(offered.pointSize(), 13);
        AskSeam::queueColor(QColor(0x11, 0x22, 0x33));
        f->findChild<QAction*>(QStringLiteral("actColour"))->trigger();
        QCOMPARE(AskSeam::lastInitial().value<QColor>(), QColor(0x99, 0x66, 0x33));
        // Cancelled dialogs change nothing.
        AskSeam::queueFont(std::nullopt);
        f->findChild<QAction*>(QStringLiteral("actFont"))->trigger();
        AskSeam::queueColor(std::nullopt);
        f->findChild<QAction*>(QStringLiteral("actColour"))->trigger();

        f->takeInto(q);
        QCOMPARE(q.FontName.text(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(q.FontSize, 17);
        // Red 0x11, green 0x22 and blue 0x33 are stored with red in the lowest byte, which gives
        // 0x332211.
        QCOMPARE(q.TextColor, 0x332211);
        QCOMPARE(q.StrikeOut, 1);
        QCOMPARE(q.Bold, 0);
        QCOMPARE(q.Italic, 0);
        // Nothing may be left in the queue: each of the four queued answers was asked for.
        QVERIFY(!AskSeam::hasPending());
    }

    // Every character is saved as typed, without a question.
    void everyCharacterIsSaved()
    {
        Fixture fx;
        auto f = fx.form();
        f->show();
        child<QLineEdit>(*f, "edQName")->setText(QString::fromUtf8("Łukasiewicz"));
        const QString text = QString::fromUtf8("p → q, é 😀 γνῶθι σεαυτόν");
        f->SetQuoteText(text);
        child<QPushButton>(*f, "bSaveQ")->click();
        QCOMPARE(f->result(), int(MrYes));
        QVERIFY(MessageSeam::log().isEmpty());
        QCOMPARE(f->authorFields().surname, QString::fromUtf8("Łukasiewicz"));
        QuoteRecord q;
        f->takeInto(q);
        // The stored text has one byte per character where it can, as for the accented e, and
        // otherwise a decimal reference: the arrow U+2192 becomes 8594. The smiley gives one
        // reference, 128512, and not two for its surrogate halves.
        QVERIFY(q.Text.startsWith("p &#8594; q, \xE9 &#128512; &#947;"));
        QCOMPARE(StoredText::decode(q.Text), text);
        QVERIFY(fx.unexpected().isEmpty());
    }

    // Tab walks the fields as they are laid out, the author's one after the
    // other; in the quotation text it moves on too, and Ctrl+Tab types a tab.
    void tabFollowsTheLayout()
    {
        Fixture fx;
        auto f = fx.form();
        showActive(*f);
        auto* surname = child<QLineEdit>(*f, "edQName");
        // Walks the chain from the surname, so that field is entry 0 and the nine names below must
        // follow without anything in between.
        const QStringList chain = focusChain(f.get(), surname);
        QCOMPARE(chain.mid(0, 9),
                 (QStringList{"edQName", "RzMultiEdit1", "RzMultiEdit2", "RzMultiEdit3",
                              "RzMultiEdit5", "MMButton3", "RzMultiEdit6", "MMButton5", "Button1"}));
        QCOMPARE(chain.last(), QStringLiteral("bCancelQ"));

        QWidget* text = f->findChild<QTextEdit*>();
        QVERIFY(chain.contains(text->objectName()));
        text->setFocus();
        QTest::keyClicks(text, "ab");
        QTest::keyClick(text, Qt::Key_Tab);
        // Still "ab": the Tab key moved the focus and left no tab character behind.
        QCOMPARE(f->GetQuoteText(), QStringLiteral("ab"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("MMButton4"));
        text->setFocus();
        // Coming back to the text keeps the cursor behind "ab", so the tab typed now lands at the
        // end.
        QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f->GetQuoteText(), QStringLiteral("ab\t"));
        QVERIFY(text->hasFocus());
    }

    // The picture-only buttons and the text have names for screen readers
    // (the two buttons took the group's " Author " before).
    void accessibleNames()
    {
        Fixture fx;
        auto f = fx.form();
        // Collects the names met so far, because each control needs one that differs from the
        // others; trimming keeps a name of blanks or " Author " from passing.
        QStringList names;
        for (const char* part : {"MMButton3", "MMButton5", "rve"}) {
            QAccessibleInterface* a =
                QAccessible::queryAccessibleInterface(f->findChild<QWidget*>(part));
            QVERIFY2(a, part);
            const QString name = a->text(QAccessible::Name).trimmed();
            QVERIFY2(!name.isEmpty() && name != "Author" && !names.contains(name), part);
            names << name;
        }
    }

    // A date field's text that is no date stops the save with the field named;
    // the editor stays open with the text as typed.
    void unreadableDatesStopTheSave()
    {
        Fixture fx;
        auto f = fx.form();
        f->show();
        f->SetQuoteText("Text");
        child<QLineEdit>(*f, "RzMultiEdit9")->setText("around 1900");
        // Without a queued answer the message would be logged as unexpected and fail the check at
        // the end.
        MessageSeam::queueAnswer(MrOk);
        child<QPushButton>(*f, "bSaveQ")->click();
        QVERIFY(f->isVisible());
        const auto& m = MessageSeam::log().last();
        QCOMPARE(m.kind, Error);
        QVERIFY2(m.text.contains("\"around 1900\" in Date Of Copyright"), qPrintable(m.text));
        QCOMPARE(child<QLineEdit>(*f, "RzMultiEdit9")->text(), QStringLiteral("around 1900"));
        // Asks the editor for its own focus child, which is known even when the window is not
        // active; this editor is merely shown.
        QCOMPARE(f->focusWidget(), child<QLineEdit>(*f, "RzMultiEdit9"));

        child<QLineEdit>(*f, "RzMultiEdit9")->setText("1900-05-01");
        // The same editor saves once the date can be read, so the refused attempt must leave
        // nothing behind that blocks the next one.
        child<QPushButton>(*f, "bSaveQ")->click();
        QCOMPARE(f->result(), int(MrYes));
        QuoteRecord q;
        f->takeInto(q);
        QCOMPARE(q.CopyrightDate, DateTimeValue::fromDate(QDate(1900, 5, 1)));
        QVERIFY(fx.unexpected().isEmpty());
    }

    void choosingAnAuthor()
    {
        Fixture fx;
        auto f = fx.form();
        showActive(*f);
        auto* surname = child<QLineEdit>(*f, "edQName");
        auto* first = child<QLineEdit>(*f, "RzMultiEdit1");
        surname->setText(QStringLiteral("wil"));

        // Alt+Down in any author field; a cancelled chooser changes nothing.
        first->setFocus();
        // No answer is queued, so the chooser is cancelled. It must still receive the surname
        // typed so far, even though the key was pressed in the first name field.
        QTest::keyClick(first, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(fx.lastSurname, QStringLiteral("wil"));
        QCOMPARE(f->ChosenAuthorId, -1);
        QVERIFY(!f->authorFieldsReadOnly());

        // The chooser answers with a position in the author list, not with an id: position 0 is
        // author 100.
        fx.authorAnswers << 0;
        child<QPushButton>(*f, "Button1")->click();
        QCOMPARE(f->ChosenAuthorId, 100);
        QVERIFY(f->authorFieldsReadOnly());
        QVERIFY(surname->isReadOnly());
        // Fields filled from a chosen author are also taken out of the focus order, so Tab does
        // not stop at them.
        QCOMPARE(surname->focusPolicy(), Qt::NoFocus);
        const auto a = f->authorFields();
        QCOMPARE(a.surname, QStringLiteral("Wilde"));
        QCOMPARE(a.firstName, QStringLiteral("Oscar"));
        QCOMPARE(a.birth, 100.0);
        QCOMPARE(a.homePage, QStringLiteral("https://example.org/wilde"));

        // An index outside the list is ignored.
        fx.authorAnswers << 7;
        child<QPushButton>(*f, "Button1")->click();
        // The list has two authors, so position 7 does not exist and the earlier choice must
        // stand.
        QCOMPARE(f->ChosenAuthorId, 100);

        // The link buttons hand the fields to the system.
        LaunchSeam::setCapturing(true);
        child<QPushButton>(*f, "MMButton3")->click();
        child<QPushButton>(*f, "MMButton5")->click();
        QCOMPARE(LaunchSeam::openedUrls(),
                 QList<QUrl>({QUrl(QStringLiteral("mailto:oscar@example.org")),
                              QUrl(QStringLiteral("https://example.org/wilde"))}));
        // The fixture does not reset this seam, so it is done here; otherwise capturing and the
        // recorded links would carry over.
        LaunchSeam::reset();
    }

    void droppedText()
    {
        Fixture fx;
        auto f = fx.form();
        showActive(*f);
        // Plays a drag as the system would: first the enter event, and the drop only if the target
        // accepted that. It returns whether the text was taken. A null string leaves its format
        // out of the data, which is different from offering an empty one.
        auto drop = [](QWidget* target, const QString& text, const QString& html = QString()) {
            QMimeData mime;
            if (!text.isNull())
                mime.setText(text);
            if (!html.isNull())
                mime.setHtml(html);
            // Near the top left corner, which in the text editor is the start of the text.
            const QPoint at(5, 5);
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton,
                                 Qt::NoModifier);
            QApplication::sendEvent(target, &dropEvent);
            return dropEvent.isAccepted();
        };
        // A single-line field takes the trimmed text whole, past the key filter.
        auto* rate = child<QLineEdit>(*f, "seRate");
        rate->setText(QStringLiteral("5"));
        QVERIFY(drop(rate, QStringLiteral("  ab \n")));
        QCOMPARE(rate->text(), QStringLiteral("ab"));
        QVERIFY(f->Modified);
        // Blank plain text: the HTML comes as it is.
        auto* edition = child<QLineEdit>(*f, "RzMultiEdit7");
        QVERIFY(drop(edition, QStringLiteral("  "), QStringLiteral("<b>2nd</b>")));
        QCOMPARE(edition->text(), QStringLiteral("<b>2nd</b>"));
        // Date fields and combo boxes refuse.
        QVERIFY(!child<QLineEdit>(*f, "RzMultiEdit2")->acceptDrops());
        QVERIFY(!child<QComboBox>(*f, "RzComboBox1")->lineEdit()->acceptDrops());

        // The editor inserts at the drop point as plain text.
        auto* text = child<QTextEdit>(*f, "rve");
        f->SetQuoteText(QStringLiteral("end"));
        // Goes to the viewport, which receives the drag events of a scrolling widget. The blanks
        // and the line break around the word are trimmed and it lands in front of "end".
        QVERIFY(drop(text->viewport(), QStringLiteral(" start \r\n")));
        QCOMPARE(f->GetQuoteText(), QStringLiteral("startend"));

        // Display-only author fields take nothing.
        f->setAuthorFieldsReadOnly(true);
        QVERIFY(!drop(child<QLineEdit>(*f, "edQName"), QStringLiteral("Someone")));
        QCOMPARE(child<QLineEdit>(*f, "edQName")->text(), QString());
    }

    void toolbarEditsTheFocusedControl()
    {
        Fixture fx;
        auto f = fx.form();
        showActive(*f);
        auto* page = child<QLineEdit>(*f, "RzMultiEdit8");
        page->setText(QStringLiteral("xii"));
        page->setFocus();
        page->selectAll();
        // Triggering an action does not move the focus, so Cut can go by the focused control, here
        // a single-line field and below the text editor. The paste depends on this cut having
        // filled the clipboard.
        f->findChild<QAction*>(QStringLiteral("actCut"))->trigger();
        QCOMPARE(page->text(), QString());
        QVERIFY(f->Modified);
        auto* text = child<QTextEdit>(*f, "rve");
        text->setFocus();
        f->findChild<QAction*>(QStringLiteral("actPaste"))->trigger();
        QCOMPARE(f->GetQuoteText(), QStringLiteral("xii"));
        // Delete acts on the editor's selection.
        text->selectAll();
        f->findChild<QAction*>(QStringLiteral("actDelete"))->trigger();
        QCOMPARE(f->GetQuoteText(), QString());
    }

    void sourceHistoryMenu()
    {
        Fixture fx;
        // The history is written before the editor is built, because it is read from the store
        // when the editor is set up.
        fx.store.writeSubkeyList(kSubkey, QStringLiteral("MRU.SourceItems"),
                                 QStringLiteral("MRU.Source"), {QStringLiteral("Hamlet")});
        auto f = fx.form();
        auto* source = child<HistoryComboBox>(*f, "RzMultiEdit4");
        QMenu* menu = source->historyMenu();
        auto enabled = [menu](const char* text) {
            return menuAction(menu, QLatin1String(text))->isEnabled();
        };
        // The entries are enabled or disabled when the menu is about to appear. Calling the signal
        // by name brings them up to date without opening a menu, and it has to be repeated after
        // each change.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QVERIFY(!enabled("Cut"));
        QVERIFY(!enabled("Remove this item from history"));
        QVERIFY(enabled("Clear all items from history"));
        source->setEditText(QStringLiteral("Macbeth"));
        source->lineEdit()->selectAll();
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QVERIFY(enabled("Cut"));
        QVERIFY(enabled("Delete"));
        // "Macbeth" is not in the stored history, which holds just "Hamlet", yet the entry is
        // enabled: text in the field is enough.
        QVERIFY(enabled("Remove this item from history"));
        QVERIFY(enabled("Select all"));

        // Clearing the history asks first, so the Yes must be waiting before the action is
        // triggered.
        MessageSeam::queueAnswer(MrYes);
        menuAction(menu, QStringLiteral("Clear all items from history"))->trigger();
        QVERIFY(f->sourceHistory().isEmpty());
        QVERIFY(fx.unexpected().isEmpty());
    }

    void placeIsRemembered()
    {
        Fixture fx;
        {
            auto f = fx.form();
            f->show();
            f->resize(700, 620);
            // Gives the event loop a moment to carry out the resize before the size is stored. The
            // size chosen lies above the minimum of 561 by 500, so it is not corrected.
            QTest::qWait(20);
            // Nothing was changed, so Cancel closes without a question. The size is remembered
            // although the quote was not saved, and the new editor below has it before being
            // shown.
            child<QPushButton>(*f, "bCancelQ")->click();
        }
        QCOMPARE(fx.store.readSubkeyInt(kSubkey, QStringLiteral("Width")), 700);
        QCOMPARE(fx.store.readSubkeyInt(kSubkey, QStringLiteral("Height")), 620);
        auto again = fx.form();
        QCOMPARE(again->size(), QSize(700, 620));
    }
};

QTEST_MAIN(TestQuoteForm)
#include "tst_quoteform.moc"
