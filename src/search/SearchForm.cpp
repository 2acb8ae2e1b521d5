/*
 * Drives a modeless search dialog: it gathers the criteria, runs SearchQuotes on the current
 * database and lists the hits in a grid backed by SearchResultsModel. The main window is reached
 * only through the callbacks in m_services, which supply the database, choose a folder and show a
 * hit. Whatever changes the grid's current row, be it mouse, keyboard or step button, reaches
 * rowFocused and from there showHit. SearchFolderId holds the chosen folder, with -1 for none.
 * Controls must exist before settings are read into them, and done saves the settings before the
 * window deletes itself.
 */
#include "SearchForm.h"

#include "session/Settings.h"
#include "storage/QuoteSearch.h"
#include "storage/StoredText.h"
#include "ui/HelpWindow.h"
#include "ui/HistoryComboBox.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// One key for both the window's place and its search options.
QString subkey()
{
    return QString::fromLatin1(SettingsKeys::Search);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false); // Enter belongs to the search fields, not to a button
    return b;
}

} // namespace

SearchWindow::SearchWindow(SearchFormServices services, SettingsStore* store, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_services(std::move(services)),
      m_store(store), m_model(new SearchResultsModel(this))
{
    setObjectName(QStringLiteral("TSearchForm"));
    setWindowTitle(tr("Pithbook / Advanced Search"));
    setModal(false);
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(430, 620); // room for the grid's three columns and a dozen rows
    // The model calls this when it needs a row's text colour. The database is asked for afresh
    // each time and the index checked against its size, because the database can be replaced or
    // change while old hits are still listed.
    m_model->setLiveCheck([this](int index) {
        const Database* db = m_services.database ? m_services.database() : nullptr;
        return db && index >= 0 && std::size_t(index) < db->quotes.size() &&
               db->quotes[std::size_t(index)].isLive();
    });
    buildControls();
    // The callbacks use m_store through this window, so the store has to stay valid until done has
    // written the settings.
    if (m_store) {
        m_place.read = [this](const QString& name) {
            return m_store->readSubkeyInt(subkey(), name);
        };
        m_place.write = [this](const QString& name, int v) {
            m_store->writeSubkeyInt(subkey(), name, v);
        };
    }
    // Writes into the controls, so it must follow buildControls.
    readSettings();
    if (m_store)
        m_place.restore(this);
    // Needed even when no settings were read: the buttons are created enabled, while the fields
    // and the grid start empty.
    updateButtons();
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::buildControls()
{
    auto* top = new QVBoxLayout(this);

    auto* intro = new QHBoxLayout;
    m_anim = new QLabel(this);
    m_anim->setObjectName(QStringLiteral("Anim"));
    m_anim->setFixedSize(40, 40);
    // The animation file is optional; without it the area stays empty.
    const QString avi = QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral("Animations/Find.avi"));
    m_anim->setVisible(QFileInfo::exists(avi));
    auto* label2 =
        new QLabel(tr("Search for text in your database. After starting the search, the results "
                      "are displayed in the grid below. Double click on the result to go to the "
                      "quote."),
                   this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    intro->addWidget(m_anim);
    intro->addWidget(label2, 1);
    top->addLayout(intro);

    top->addWidget(new QLabel(tr("Search for a Quote containing the text:"), this));
    m_text = new HistoryComboBox(this);
    m_text->setObjectName(QStringLiteral("MultiEdit1"));
    m_text->setAccessibleName(tr("Text to search for"));
    top->addWidget(m_text);
    auto* options = new QHBoxLayout;
    m_caseSensitive = new QCheckBox(tr("Case sensitive"), this);
    m_caseSensitive->setObjectName(QStringLiteral("CheckBox1"));
    m_wholeWords = new QCheckBox(tr("Whole words"), this);
    m_wholeWords->setObjectName(QStringLiteral("CheckBox2"));
    m_ignoreAccents = new QCheckBox(tr("Ignore accents"), this);
    m_ignoreAccents->setObjectName(QStringLiteral("chkIgnoreAccents"));
    m_ignoreAccents->setToolTip(tr("Find letters with or without their accents: "
                                   "\"cafe\" finds \"café\", \"lodz\" finds \"Łódź\""));
    options->addWidget(m_caseSensitive);
    options->addWidget(m_wholeWords);
    options->addWidget(m_ignoreAccents);
    options->addStretch();
    top->addLayout(options);

    top->addWidget(new QLabel(tr("Search for Authors last name:"), this));
    m_surname = new HistoryComboBox(this);
    m_surname->setObjectName(QStringLiteral("RzComboBox1"));
    m_surname->setAccessibleName(tr("Author's last name to search for"));
    top->addWidget(m_surname);

    m_allFolders = new QRadioButton(tr("Search all folders"), this);
    m_allFolders->setObjectName(QStringLiteral("RzRadioButton1"));
    // Both radio buttons have this window as parent and are therefore exclusive: checking one
    // unchecks the other.
    m_allFolders->setChecked(true);
    m_oneFolder = new QRadioButton(tr("Select a folder to search in:"), this);
    m_oneFolder->setObjectName(QStringLiteral("RzRadioButton2"));
    top->addWidget(m_allFolders);
    top->addWidget(m_oneFolder);
    auto* folderRow = new QHBoxLayout;
    m_folderField = new QLineEdit(this);
    m_folderField->setObjectName(QStringLiteral("RzMultiEdit5"));
    // Display only: the folder is picked with the "..." button, and the search uses
    // SearchFolderId, not this text.
    m_folderField->setEnabled(false);
    m_chooseFolder = button(this, "MMButtonChooseFolder", QStringLiteral("..."));
    m_chooseFolder->setToolTip(tr("Choose a mailbox folder"));
    m_chooseFolder->setFixedWidth(32);
    folderRow->addWidget(m_folderField, 1);
    folderRow->addWidget(m_chooseFolder);
    top->addLayout(folderRow);
    // The casts give the braced list one common element type, which the loop needs to deduce it.
    for (QWidget* field : {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_surname),
                           static_cast<QWidget*>(m_folderField)})
        Theme::markFieldFrame(field);
    m_subFolders = new QCheckBox(tr("Also search sub-folders"), this);
    m_subFolders->setObjectName(QStringLiteral("RzCheckBox1"));
    m_subFolders->setChecked(true);
    top->addWidget(m_subFolders);

    auto* results = new QGroupBox(tr("Results"), this);
    auto* resultsLayout = new QVBoxLayout(results);
    m_grid = new QTableView(results);
    m_grid->setObjectName(QStringLiteral("vstSearch"));
    // Set before the header and selection calls below: the header has no sections to size without
    // a model, and setModel is what creates the selection model connected further down.
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(false);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setMinimumSectionSize(25);
    header->resizeSection(SearchResultsModel::NumColumn, 45);
    header->resizeSection(SearchResultsModel::ExtractColumn, 205);
    header->resizeSection(SearchResultsModel::FolderColumn, 110);
    header->setStretchLastSection(true);
    Theme::markHeader(header);
    // Clicking "Num" sorts nothing, as it is just the row's position. For the other columns the
    // model decides between a new column and a flipped direction, so the arrow is read back from
    // it afterwards.
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        if (column == SearchResultsModel::NumColumn)
            return;
        m_model->headerClicked(column);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    });
    // Column widths stay within their bounds when dragged.
    connect(header, &QHeaderView::sectionResized, this, [header](int column, int, int size) {
        const int lo = column == SearchResultsModel::NumColumn      ? 30
                       : column == SearchResultsModel::FolderColumn ? 50
                                                                    : 25;
        const int hi = column == SearchResultsModel::NumColumn      ? 100
                       : column == SearchResultsModel::FolderColumn ? 1000
                                                                    : 100000;
        // Resizing inside the handler raises sectionResized again, but the clamped width passes
        // this test, so it ends there. A Folder column dragged to 40 is set to 50, and the second
        // call does nothing.
        if (size < lo || size > hi)
            header->resizeSection(column, std::clamp(size, lo, hi));
    });
    // The single route from the grid to the main window. The index is invalid when there is no
    // current row, and then nothing is shown.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    rowFocused(current.row());
            });
    resultsLayout->addWidget(WithRangeBar(m_grid, nullptr, results));
    auto* steps = new QHBoxLayout;
    m_first = button(results, "MFButton1", tr("First"));
    m_last = button(results, "MFButton2", tr("Last"));
    m_previous = button(results, "MFButton3", tr("Previous"));
    m_next = button(results, "MFButton4", tr("Next"));
    for (QPushButton* b : {m_first, m_last, m_previous, m_next})
        steps->addWidget(b);
    resultsLayout->addLayout(steps);
    top->addWidget(results, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("RzPanel1"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setMinimumHeight(22);
    top->addWidget(m_status);

    auto* bottom = new QHBoxLayout;
    auto* help = button(this, "MMButton1", QStringLiteral("?"));
    help->setToolTip(tr("Help"));
    help->setFixedWidth(32);
    m_start = button(this, "Button1", tr("&Start Search"));
    m_clear = button(this, "MMButton2", tr("C&lear"));
    auto* close = button(this, "Button3", tr("&Close"));
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(m_start);
    bottom->addWidget(m_clear);
    bottom->addWidget(close);
    top->addLayout(bottom);

    connect(help, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QStringLiteral("Using Pithbook\\Search.htm")); });
    connect(m_start, &QPushButton::clicked, this, &SearchWindow::Search);
    connect(m_clear, &QPushButton::clicked, this, &SearchWindow::Clear);
    // reject leads to done, so this button saves the settings too.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_chooseFolder, &QPushButton::clicked, this, &SearchWindow::chooseFolder);
    connect(m_first, &QPushButton::clicked, this, &SearchWindow::First);
    connect(m_last, &QPushButton::clicked, this, &SearchWindow::Last);
    connect(m_previous, &QPushButton::clicked, this, &SearchWindow::Previous);
    connect(m_next, &QPushButton::clicked, this, &SearchWindow::Next);
    // Connected last because updateButtons touches the step, start and clear buttons, which must
    // all exist by the time a field can change.
    for (HistoryComboBox* box : {m_text, m_surname}) {
        connect(box, &QComboBox::editTextChanged, this, &SearchWindow::updateButtons);
        connect(box, &HistoryComboBox::enterReleased, this, &SearchWindow::Search);
        setUpHistoryMenu(box);
    }
}

// The history boxes of this window name their entries in its own words and
// offer only what can be done at the moment.
void SearchWindow::setUpHistoryMenu(HistoryComboBox* box)
{
    // Works by position and expects seven entries besides separators: cut, copy, paste, delete,
    // select all, remove one, clear all. With another count the menu is left as it is, since the
    // indexes below would hit the wrong actions.
    QMenu* menu = box->historyMenu();
    QList<QAction*> entries;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            entries << a;
    if (entries.size() != 7)
        return;
    entries[4]->setText(tr("Select all"));
    entries[5]->setText(tr("Remove this item from history"));
    entries[6]->setText(tr("Clear all items from history"));
    // Worked out each time the menu opens, as the selection, clipboard and history change in
    // between. "Select all" is never disabled.
    connect(menu, &QMenu::aboutToShow, this, [box, entries] {
        const bool selected = box->lineEdit()->hasSelectedText();
        const QMimeData* clip = QApplication::clipboard()->mimeData();
        entries[0]->setEnabled(selected); // Cut
        entries[1]->setEnabled(selected); // Copy
        entries[2]->setEnabled(clip && clip->hasText());
        entries[3]->setEnabled(selected); // Delete
        entries[5]->setEnabled(!box->currentText().isEmpty());
        entries[6]->setEnabled(box->count() > 0);
    });
}

// Each value is optional: one that is missing leaves the default from buildControls. Without a
// store, or before the key exists, the whole method is skipped.
void SearchWindow::readSettings()
{
    if (!m_store || !m_store->keyExists(subkey()))
        return;
    const QString k = subkey();
    // Checks the button that applies instead of unchecking the other, as an exclusive group does
    // not let its checked button be unchecked directly.
    if (const auto all = m_store->readSubkeyBool(k, QStringLiteral("allfolders")))
        (*all ? m_allFolders : m_oneFolder)->setChecked(true);
    if (const auto subs = m_store->readSubkeyBool(k, QStringLiteral("search_subs")))
        m_subFolders->setChecked(*subs);
    if (const auto c = m_store->readSubkeyBool(k, QStringLiteral("search_incase")))
        m_caseSensitive->setChecked(*c);
    if (const auto w = m_store->readSubkeyBool(k, QStringLiteral("search_wholewords")))
        m_wholeWords->setChecked(*w);
    if (const auto a = m_store->readSubkeyBool(k, QStringLiteral("search_ignoreaccents")))
        m_ignoreAccents->setChecked(*a);
    // May bring back -1 if the window was closed after Clear; a one-folder search then asks for a
    // folder first.
    if (const auto id = m_store->readSubkeyInt(k, QStringLiteral("RzMultiEdit5.tag")))
        SearchFolderId = *id;
    m_surname->setEntries(m_store->readSubkeyList(k, QStringLiteral("MRU.NotesNamedItems"),
                                                  QStringLiteral("MRU.NotesNamed")));
    m_text->setEntries(m_store->readSubkeyList(k, QStringLiteral("MRU.SearchForItems"),
                                               QStringLiteral("MRU.SearchFor")));
    // The window opens with empty fields whatever the histories hold; earlier searches are offered
    // only in the lists.
    m_surname->setEditText(QString());
    m_text->setEditText(QString());
}

// Value names must match those in readSettings, or a setting is silently lost between two windows.
void SearchWindow::writeSettings()
{
    // exchange sets the flag and returns its old value, so just the first call writes. done can
    // run again before the deferred deletion takes place.
    if (!m_store || std::exchange(m_settingsWritten, true))
        return;
    const QString k = subkey();
    m_place.remember(this);
    m_store->writeSubkeyBool(k, QStringLiteral("allfolders"), m_allFolders->isChecked());
    m_store->writeSubkeyBool(k, QStringLiteral("search_subs"), m_subFolders->isChecked());
    m_store->writeSubkeyBool(k, QStringLiteral("search_incase"), m_caseSensitive->isChecked());
    m_store->writeSubkeyBool(k, QStringLiteral("search_wholewords"), m_wholeWords->isChecked());
    m_store->writeSubkeyBool(k, QStringLiteral("search_ignoreaccents"), m_ignoreAccents->isChecked());
    m_store->writeSubkeyInt(k, QStringLiteral("RzMultiEdit5.tag"), SearchFolderId);
    m_store->writeSubkeyList(k, QStringLiteral("MRU.NotesNamedItems"),
                             QStringLiteral("MRU.NotesNamed"), m_surname->entries());
    m_store->writeSubkeyList(k, QStringLiteral("MRU.SearchForItems"),
                             QStringLiteral("MRU.SearchFor"), m_text->entries());
}

// Reached from the Close button, Escape and the title bar. Settings are saved while the controls
// and geometry are still intact. Deletion is deferred because this may be running inside a click
// handler of one of the window's own buttons.
void SearchWindow::done(int result)
{
    writeSettings();
    QDialog::done(result);
    deleteLater(); // the next command makes a new window
}

// Fills the field only; the search still has to be started.
void SearchWindow::setSearchText(const QString& text)
{
    m_text->setEditText(text);
    updateButtons();
}

// Start and Clear follow the two text fields, the step buttons follow the rows. It must be called
// after every change to the model, since nothing here listens to the model's signals.
void SearchWindow::updateButtons()
{
    const bool any = !m_text->currentText().isEmpty() || !m_surname->currentText().isEmpty();
    m_start->setEnabled(any);
    m_clear->setEnabled(any);
    const bool rows = m_model->rowCount() > 0;
    for (QPushButton* b : {m_first, m_last, m_previous, m_next})
        b->setEnabled(rows);
}

// Checks the input, empties the old list, collects the hits into rows, hands them to the model and
// finally focuses the first one, which also shows it in the main window. Runs synchronously, so
// the window does not respond until it is finished.
void SearchWindow::Search()
{
    const QString text = m_text->currentText();
    const QString surname = m_surname->currentText();
    // Enter in a field arrives here even while the start button is disabled, so the check is
    // repeated.
    if (text.isEmpty() && surname.isEmpty())
        return;
    // Returns before anything is cleared: the previous results stay in the grid.
    if (m_oneFolder->isChecked() && SearchFolderId == -1) {
        MessageOk(Warning, tr("Please choose a folder to search."),
                  HelpReference(QStringLiteral("Using Pithbook\\Search.htm")));
        return;
    }
    // Shown before the work starts, so a long search is seen to be running.
    m_status->setText(tr("Searching..."));
    // repaint draws at once, whereas update would wait for the event loop, which does not run
    // during the search.
    m_status->repaint();
    QElapsedTimer clock;
    clock.start();
    m_resultCount = 0;
    // Searching everything includes sub-folders by definition; the box is ticked to say so, and
    // the tick is what gets saved later.
    if (m_allFolders->isChecked())
        m_subFolders->setChecked(true);
    m_model->clear();
    m_anim->setProperty("running", true);

    std::vector<SearchRow> rows;
    // Without a database the rows stay empty and the search ends as one with no matches.
    if (const Database* db = m_services.database ? m_services.database() : nullptr) {
        SearchQuery query;
        query.text = text;
        query.surname = surname;
        // -1 stands for no folder restriction here. The check above makes sure that a one-folder
        // search never passes it by accident.
        query.folderId = m_allFolders->isChecked() ? -1 : SearchFolderId;
        query.subFolders = m_subFolders->isChecked();
        query.caseSensitive = m_caseSensitive->isChecked();
        query.wholeWords = m_wholeWords->isChecked();
        query.ignoreAccents = m_ignoreAccents->isChecked();
        const std::vector<SearchHit> hits = SearchQuotes(*db, query);
        rows.reserve(hits.size());
        // Names looked up once per folder, not once per hit.
        std::int32_t lastFolder = -1;
        QByteArray lastName;
        for (const SearchHit& h : hits) {
            // Only the previous folder is remembered: hits in folders 3, 3, 7 cost two lookups,
            // while 3, 7, 3 would cost three.
            if (h.folderId != lastFolder) {
                lastFolder = h.folderId;
                lastName = db->FindFolderName(h.folderId);
            }
            rows.push_back({h.folderId, h.quoteIndex, lastName,
                            SearchExtract(db->quotes[std::size_t(h.quoteIndex)])});
        }
    }
    m_resultCount = int(rows.size());
    m_model->setRows(std::move(rows));
    m_anim->setProperty("running", false);
    // setRows keeps the order of the hits, so a sorting chosen earlier by a header click is
    // applied again here.
    m_model->sortNow();
    // Enables the step buttons now that the model has its new rows.
    updateButtons();
    // Uses the copies taken at the start, so the history receives what was actually searched for.
    m_text->AddToHistory(text);
    m_surname->AddToHistory(surname);

    if (m_resultCount == 0)
        m_status->setText(tr("No matching results found."));
    else if (m_resultCount == 1)
        m_status->setText(tr("1 result. Double click on an item to go to quote."));
    else
        m_status->setText(QString::number(m_resultCount) +
                          tr(" results. Double click on an item to go to quote."));
    // Whole seconds, rounded down: 1900 ms reads as 1. The time covers filling and sorting the
    // list as well as the search.
    m_status->setToolTip(QString::number(clock.elapsed() / 1000) + tr(" seconds"));
    // Lets the arrow keys walk through the hits straight away.
    if (m_grid->isEnabled() && m_grid->isVisible())
        m_grid->setFocus();
    if (m_model->rowCount() > 0)
        First();
}

// Empties the fields, results and folder choice but leaves the check boxes and the scope buttons
// alone. With SearchFolderId at -1, a one-folder search asks for a folder again.
void SearchWindow::Clear()
{
    m_model->clear();
    m_resultCount = 0;
    m_text->setEditText(QString());
    m_surname->setEditText(QString());
    m_folderField->clear();
    SearchFolderId = -1;
    m_status->clear();
    m_anim->setProperty("running", false);
    updateButtons();
}

// Unlike Clear, keeps the search fields and the folder, so the same search can be repeated on the
// new database.
void SearchWindow::forgetResults()
{
    m_model->clear();
    m_resultCount = 0;
    m_status->clear();
    updateButtons();
}

// Cancelling changes nothing. A choice also switches the scope to one folder, since picking a
// folder would otherwise have no effect on a search of all folders.
void SearchWindow::chooseFolder()
{
    if (!m_services.chooseFolder)
        return;
    const auto chosen = m_services.chooseFolder(SearchFolderId);
    if (!chosen)
        return;
    SearchFolderId = chosen->first;
    m_folderField->setText(chosen->second);
    m_oneFolder->setChecked(true);
}

// Makes a row current, selects it and scrolls to it. A row outside the list is ignored before the
// selection is touched, so callers may step past either end. The main window follows through
// currentRowChanged, which is not raised if the row was already current.
void SearchWindow::focusRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_grid->clearSelection();
    const QModelIndex index = m_model->index(row, SearchResultsModel::ExtractColumn);
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

void SearchWindow::First()
{
    focusRow(0);
}

void SearchWindow::Last()
{
    // With an empty list this passes -1, which focusRow ignores.
    focusRow(m_model->rowCount() - 1);
}

// Starts at the first row if none is current, for example after a sort has reset the model. On row
// 0 it asks for -1 and so stays put.
void SearchWindow::Previous()
{
    const int current = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    focusRow(current < 0 ? 0 : current - 1);
}

void SearchWindow::Next()
{
    const int current = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    // With 10 rows and row 9 current this asks for row 10, which is refused: stepping does not
    // wrap around.
    focusRow(current < 0 ? 0 : current + 1);
}

// Does nothing if no showHit callback was given.
void SearchWindow::rowFocused(int row)
{
    if (!m_services.showHit || row < 0 || row >= m_model->rowCount())
        return;
    const SearchRow& r = m_model->row(row);
    // Passes the text now in the field. After a search by surname alone it is empty.
    m_services.showHit(r.folderId, r.quoteIndex, m_text->currentText());
}
