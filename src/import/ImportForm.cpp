/*
 * Lets the user match the columns of a delimited file to quotation fields and then runs the
 * import. LoadPreview keeps the first records as raw bytes, and fillGrid decodes them into the
 * grid and guesses a field for each column from the header line. A header click remembers a
 * column, and the menu choice that follows changes its entry in m_fieldOfColumn, which OK hands to
 * ImportQuotes. The import runs inside the click handler and handles events from its progress
 * callback, so m_importing guards against re-entry and m_cancelRequested carries a cancel back.
 * The caller sets TargetFolderId before OK, since a negative one imports nothing.
 */
#include "ImportForm.h"
#include "session/Chance.h"

#include "session/Settings.h"
#include "storage/TDateTime.h"
#include "ui/HelpWindow.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/WindowPlace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
const char kHelpTopic[] = "Using Pithbook\\Importing your quotes.htm";
// Only marked for translation here; tr() looks it up when the message is shown, so the context
// must stay equal to the class name.
const char kNoColumnMapped[] = QT_TRANSLATE_NOOP(
    "ImportWindow",
    "Please define which columns data goes to which field by clicking on the column headers.");

// Reading and writing the window's place both go through this prefix, so the keys match: "Left"
// becomes "MainWindow.Left".
QString placeKey(const QString& name)
{
    return QStringLiteral("MainWindow.") + name;
}
} // namespace

// Keeps a reference to the database, which must outlive the window. The store may be null; the
// place is then neither read nor written.
ImportWindow::ImportWindow(Database& db, SettingsStore* store, QWidget* parent)
    : QDialog(parent), m_db(db), m_store(store)
{
    setObjectName(QStringLiteral("TImportForm"));
    setWindowTitle(tr("Pithbook - Import Quotes from File"));
    setSizeGripEnabled(true);
    buildControls();
    buildFieldMenu();
    // Set before restorePlace, so that a stored place can override this size.
    resize(760, 480);
    restorePlace();
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::buildControls()
{
    m_label = new QLabel(tr("This grid will only show the first few lines of the "
                            "file. When you press OK, the whole file will be "
                            "imported."),
                         this);
    m_label->setWordWrap(true);

    vst = new QTableWidget(this);
    vst->setObjectName(QStringLiteral("vst"));
    vst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vst->setSelectionMode(QAbstractItemView::NoSelection);
    vst->verticalHeader()->setVisible(false);
    vst->setWordWrap(false);
    // Button face under the grid in the standard theme, white in the blue one;
    // the window lives for one command.
    if (Theme::current() == Theme::Standard) {
        QPalette grid = vst->palette();
        grid.setColor(QPalette::Base,
                      Theme::colours(Theme::Standard, QApplication::palette()).window);
        vst->setPalette(grid);
    }
    QHeaderView* header = vst->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(50);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, &ImportWindow::vstHeaderClick);
    Theme::markHeader(header);

    cbEncoding = new QComboBox(this);
    cbEncoding->setObjectName(QStringLiteral("cbEncoding"));
    // Each entry carries its TextEncoding value as data; fillGrid and bSaveQClick cast it back, so
    // the order of the entries is free.
    cbEncoding->addItem(tr("Automatic"), int(TextEncoding::Auto));
    cbEncoding->addItem(QStringLiteral("UTF-8"), int(TextEncoding::Utf8));
    cbEncoding->addItem(tr("Western (Windows-1252)"), int(TextEncoding::Windows1252));
    // Connected after the items are added, because the first item added becomes current and would
    // already run fillGrid. A later change of encoding fills the grid anew and drops fields chosen
    // by hand.
    connect(cbEncoding, &QComboBox::currentIndexChanged, this, [this] { fillGrid(); });
    auto* encodingLabel = new QLabel(tr("Read the file as:"), this);
    encodingLabel->setBuddy(cbEncoding);

    cbSkipDuplicates = new QCheckBox(tr("Skip quotations already in the database"), this);
    cbSkipDuplicates->setObjectName(QStringLiteral("cbSkipDuplicates"));

    pbImport = new QProgressBar(this);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    // The bar counts thousandths of the file, the scale importProgress works in.
    pbImport->setRange(0, 1000);
    pbImport->setTextVisible(false);
    lbProgress = new QLabel(this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    pbImport->hide();
    lbProgress->hide();

    bHelp = new QPushButton(tr("&Help"), this);
    bHelp->setObjectName(QStringLiteral("bHelp"));
    // Without this the button would become the default when focused, and Enter would open help
    // instead of pressing OK.
    bHelp->setAutoDefault(false);
    connect(bHelp, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QString::fromLatin1(kHelpTopic)); });
    bSaveQ = new QPushButton(tr("&OK"), this);
    bSaveQ->setObjectName(QStringLiteral("bSaveQ"));
    bSaveQ->setDefault(true);
    connect(bSaveQ, &QPushButton::clicked, this, &ImportWindow::bSaveQClick);
    bCancelQ = new QPushButton(tr("&Cancel"), this);
    bCancelQ->setObjectName(QStringLiteral("bCancelQ"));
    bCancelQ->setAutoDefault(false);
    // Goes to the override of reject, which during an import only asks it to stop.
    connect(bCancelQ, &QPushButton::clicked, this, &ImportWindow::reject);

    auto* options = new QHBoxLayout;
    options->addWidget(encodingLabel);
    options->addWidget(cbEncoding);
    options->addSpacing(16);
    options->addWidget(cbSkipDuplicates);
    options->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(bHelp);
    bottom->addSpacing(12);
    bottom->addWidget(pbImport, 1);
    bottom->addWidget(lbProgress);
    // Keeps OK and Cancel at the right edge while the progress bar is hidden.
    bottom->addStretch();
    bottom->addWidget(bSaveQ);
    bottom->addWidget(bCancelQ);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(WithRangeBar(vst, nullptr, this), 1);
    layout->addLayout(options);
    layout->addLayout(bottom);
}

void ImportWindow::buildFieldMenu()
{
    using namespace ImportField;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Builds one entry per field code. The code is captured by value, since the action fires long
    // after this function has returned.
    auto add = [this](QMenu* menu, int code) {
        QAction* a = menu->addAction(caption(code));
        a->setObjectName(QStringLiteral("TBItemField%1").arg(code));
        a->setData(code);
        connect(a, &QAction::triggered, this, [this, code] { TBItem10Click(code); });
        return a;
    };
    add(PopupMenu1, Unused);
    PopupMenu1->addSeparator();
    for (int code : {Source, Text, Year})
        add(PopupMenu1, code);
    PopupMenu1->addSeparator();
    add(PopupMenu1, Folder);
    PopupMenu1->addSeparator();
    for (int code : {FirstName, Surname, BirthDate, DeathDate, Email, HomePage})
        add(PopupMenu1, code);
    // The entry exists but stays hidden, so this field cannot be picked from the menu.
    add(PopupMenu1, Description)->setVisible(false);
    PopupMenu1->addSeparator();
    QMenu* special = PopupMenu1->addMenu(tr("Special"));
    special->setObjectName(QStringLiteral("menuSpecial"));
    add(special, Author);
}

// Reads only the preview records. The path is stored after they were read, so after a failed first
// load it is still empty and OK does nothing.
bool ImportWindow::LoadPreview(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!ReadDelimitedPreview(file, PreviewRows, m_preview, error))
        return false;
    m_path = path;
    fillGrid();
    return true;
}

// The first lines of the file, one field per cell; as many columns as the
// widest of those lines has fields, so a short last line hides none.
void ImportWindow::fillGrid()
{
    // "Automatic" falls back on the encoding kept with the preview. The records stay undecoded in
    // m_preview, so another choice needs no second read of the file.
    TextEncoding encoding = TextEncoding(cbEncoding->currentData().toInt());
    if (encoding == TextEncoding::Auto)
        encoding = m_preview.encoding;
    std::vector<QStringList> rows;
    int columns = 0;
    for (const QByteArrayList& fields : m_preview.records) {
        // Lines of 3, 7 and 5 fields give 7 columns; a line of 60 fields gives 50, the limit.
        columns = std::max(columns, std::min(int(fields.size()), PreviewColumns));
        QStringList row;
        for (const QByteArray& f : fields)
            row << DecodeField(f, encoding);
        rows.push_back(row);
    }
    vst->setUpdatesEnabled(false);
    // Removes the header items as well, which is why the loop over the columns below creates new
    // ones.
    vst->clear();
    vst->setRowCount(int(rows.size()));
    vst->setColumnCount(columns);
    // Must have its new size before setColumnField writes into it by index. Earlier choices are
    // lost here.
    m_fieldOfColumn.assign(std::size_t(columns), ImportField::Unused);
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList& row = rows[std::size_t(r)];
        for (int c = 0; c < std::min(columns, int(row.size())); ++c) {
            // Cuts only what is shown; the import reads the file itself. Line breaks within a
            // field become a visible arrow, so a record stays on one row.
            QString cell = row[c].left(CellWidth);
            cell.replace(QStringLiteral("\r\n"), QStringLiteral(" \u21B5 "));
            vst->setItem(r, c, new QTableWidgetItem(cell));
        }
    }
    // A header line that names the columns maps them at once; the person
    // can change any of them.
    QStringList header;
    for (const QByteArray& f : m_preview.header)
        header << DecodeField(f, encoding);
    const std::vector<int> named = FieldsFromHeader(header);
    for (int c = 0; c < columns; ++c) {
        // The header item has to be in place before setColumnField, which puts the caption on it.
        auto* head =
            new QTableWidgetItem(QIcon(QStringLiteral(":/share/icons/actions/columns.svg")),
                                 ImportField::caption(ImportField::Unused));
        vst->setHorizontalHeaderItem(c, head);
        vst->setColumnWidth(c, c == 0 ? 400 : 100);
        // The header line may name fewer columns than the grid has; the rest stay unused.
        setColumnField(c, std::size_t(c) < named.size() ? named[std::size_t(c)]
                                                         : int(ImportField::Unused));
    }
    vst->setUpdatesEnabled(true);
    // The remembered column may no longer exist, so a menu choice is ignored until a header is
    // clicked again.
    m_clickedColumn = -1;
}

int ImportWindow::ColumnOfField(int code) const
{
    // The leading :: selects the free function; the bare name would find this member instead.
    return ::ColumnOfField(m_fieldOfColumn, code);
}

void ImportWindow::vstHeaderClick(int column)
{
    // Stored before the menu opens, because popup() returns at once and the choice arrives later
    // in TBItem10Click.
    m_clickedColumn = column;
    if (column < 0 || m_importing)
        return;
    // Opens the menu a little up and left of the pointer.
    PopupMenu1->popup(QCursor::pos() - QPoint(20, 20));
}

// Serves every entry of the field menu; the code tells them apart.
void ImportWindow::TBItem10Click(int code)
{
    if (m_clickedColumn < 0 || m_clickedColumn >= vst->columnCount())
        return;
    setColumnField(m_clickedColumn, code);
    vst->viewport()->update();
}

// The column must be a valid index into m_fieldOfColumn. Other columns keep their codes, so two
// may feed the same field; ColumnOfField then reports the leftmost.
void ImportWindow::setColumnField(int column, int code)
{
    m_fieldOfColumn[std::size_t(column)] = code;
    if (QTableWidgetItem* head = vst->horizontalHeaderItem(column)) {
        head->setText(ImportField::caption(code));
        head->setToolTip(ImportField::caption(code)); // a narrow column cuts the caption
    }
    // A mapped column stands out in the list colour, an unused one in the
    // dialog's colour; both come from the theme, before the dialog is shown too.
    const Theme::Colours colours = Theme::colours(Theme::current(), QApplication::palette());
    const QBrush background(code > 0 ? colours.listBackground : colours.window);
    for (int r = 0; r < vst->rowCount(); ++r) {
        // A line with fewer fields has no item here; an empty one is added so that the colour runs
        // down the whole column.
        QTableWidgetItem* item = vst->item(r, column);
        if (!item) {
            item = new QTableWidgetItem;
            vst->setItem(r, column, item);
        }
        item->setBackground(background);
    }
}

void ImportWindow::bSaveQClick()
{
    // Events are handled during an import, so this can be reached again before the first run has
    // returned.
    if (m_importing || !QFileInfo::exists(m_path))
        return;
    // Codes above 0 count as mapped, the same test that colours the columns.
    if (std::none_of(m_fieldOfColumn.cbegin(), m_fieldOfColumn.cend(),
                     [](int code) { return code > 0; })) {
        MessageOk(Warning, tr(kNoColumnMapped), HelpReference(QString::fromLatin1(kHelpTopic)));
        return;
    }
    if (TargetFolderId < 0)
        return;

    // The file is read again: it may have changed since the grid was filled.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageOk(Error,
                  tr("The file \"%1\" cannot be read: %2. Nothing was imported.")
                      .arg(QDir::toNativeSeparators(m_path), file.errorString()),
                  HelpReference(QString::fromLatin1(kHelpTopic)));
        return;
    }
    ImportOptions options;
    options.fieldOfColumn = m_fieldOfColumn;
    options.targetFolderId = TargetFolderId;
    options.skipDuplicates = cbSkipDuplicates->isChecked();
    options.shortDateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    // The clock is read once before the first line, so one moment serves the whole run.
    options.now = DateTimeValue::fromQDateTime(Clock::now());

    // importProgress overwrites the title, so it is kept here and put back after the run.
    const QString caption = windowTitle();
    setImporting(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Returns only when the import has ended. "Automatic" is passed on as it is, not as the
    // encoding the preview settled on.
    m_report = ImportQuotes(m_db, file, TextEncoding(cbEncoding->currentData().toInt()), options,
                            [this](int lines, qsizetype done, qsizetype total) {
                                return importProgress(lines, done, total);
                            });
    // Cursor, controls and title are back to normal before a message box appears or the window
    // closes.
    QApplication::restoreOverrideCursor();
    setImporting(false);
    setWindowTitle(caption);

    switch (m_report.outcome) {
    case ImportReport::Outcome::Imported:
        // Calls the override, which records the window's place before closing; the caller can then
        // read report().
        done(MrOk);
        break;
    case ImportReport::Outcome::Cancelled:
        break; // nothing changed; the window stays for another try
    case ImportReport::Outcome::Failed:
        // The window stays open after the message, with the chosen columns kept.
        MessageOk(Error, m_report.error, HelpReference(QString::fromLatin1(kHelpTopic)));
        break;
    }
}

// Every 250 lines: the caption counts them, the bar shows how much of the
// file is read, and a click on Cancel is heard.
bool ImportWindow::importProgress(int lines, qsizetype done, qsizetype total)
{
    if (lines % ProgressEvery == 0)
        setWindowTitle(tr("Importing quotes...") + QString::number(lines));
    // 500 of 2000 bytes give 250 on the bar's scale; an empty file gives 0 instead of a division
    // by zero.
    pbImport->setValue(total > 0 ? int(done * 1000 / total) : 0);
    lbProgress->setText(tr("%1 lines").arg(QLocale().toString(lines)));
    // Delivers waiting clicks and close requests, which may set m_cancelRequested. The flag is
    // read afterwards, so a cancel counts in this same call.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !m_cancelRequested;
}

// Disables whatever could change the import or start another while events are handled. Cancel
// stays enabled, as it is the way to stop.
void ImportWindow::setImporting(bool on)
{
    m_importing = on;
    // Cleared at the start and at the end, so a cancel from one run cannot stop the next.
    m_cancelRequested = false;
    pbImport->setValue(0);
    pbImport->setVisible(on);
    lbProgress->setVisible(on);
    lbProgress->clear();
    vst->setEnabled(!on);
    cbEncoding->setEnabled(!on);
    cbSkipDuplicates->setEnabled(!on);
    bSaveQ->setEnabled(!on);
    bHelp->setEnabled(!on);
}

void ImportWindow::reject()
{
    // While importing, Cancel (or closing the window) stops the import,
    // which then leaves the database as it was.
    if (m_importing) {
        // Only a request: the import sees it when importProgress next returns false.
        m_cancelRequested = true;
        return;
    }
    QDialog::reject();
}

// OK and Cancel both end here, so the place is saved once for either, while the window is still
// open.
void ImportWindow::done(int result)
{
    rememberPlace();
    QDialog::done(result);
}

void ImportWindow::closeEvent(QCloseEvent* event)
{
    if (m_importing) {
        m_cancelRequested = true;
        // Keeps the window alive, since ImportQuotes is still running and calls back into it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ImportWindow::restorePlace()
{
    if (!m_store)
        return;
    SettingsStore* store = m_store;
    WindowPlace place;
    place.read = [store](const QString& name) {
        return store->readSubkeyInt(QString::fromLatin1(SettingsKeys::ImportForm), placeKey(name));
    };
    place.restore(this);
}

void ImportWindow::rememberPlace()
{
    // The exchange sets the flag and returns its old value, so only the first call writes.
    if (!m_store || std::exchange(m_placeRemembered, true))
        return;
    const QString key = QString::fromLatin1(SettingsKeys::ImportForm);
    // Only the flag is written, so the full-screen measurements do not replace the stored normal
    // ones.
    if (isMaximized()) {
        m_store->writeSubkeyBool(key, QStringLiteral("MainWindow.Maximized"), true);
        return;
    }
    SettingsStore* store = m_store;
    WindowPlace place;
    place.write = [store, key](const QString& name, int v) {
        store->writeSubkeyInt(key, placeKey(name), v);
    };
    place.remember(this);
}
