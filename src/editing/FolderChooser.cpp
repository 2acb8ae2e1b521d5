/*
 * Shows the folder tree in a dialog and hands back the id and name of the folder picked. The
 * constructor reads the folders and sets a model, a focus guard and a delegate on the tree view.
 * The caller may fill the exclusions and ChosenFolderId until the first show, which applies them.
 * OK passes the current folder through FolderChoice::choose and closes only when that yields one.
 * Model, guard and OK share the same focus rule, so they cannot disagree.
 */
#include "FolderChooser.h"
#include "ui/FolderTreeItems.h"

#include "ChooserParts.h"
#include "session/Settings.h"
#include "ui/FolderRowDrawing.h"
#include "ui/Theme.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

// The dialog's array is filled from noExclusions and passed to the FolderChoice rules as it is, so
// both must have the same number of slots.
static_assert(std::tuple_size_v<decltype(FolderChooserDialog::ExcludedFolderIds)> ==
              FolderChoice::ExclusionSlots);

namespace
{
const char kHelpTopic[] = "Introduction\\Intoduction.htm";
const QColor Navy(0, 0, 128);
const QColor Silver(192, 192, 192);
} // namespace

// The chooser's own folder tree, read only. Folders the focus may not rest
// on are neither enabled nor selectable, so the views step over them.
class FolderChoiceModel : public FolderTreeItems
{
public:
    enum Roles {
        FolderIdRole = Qt::UserRole + 1,
        CountTextRole, // "(n)" after the name, empty for the root
        FolderImageRole,
        FlagImageRole,
        TextColorRole, // the folder's stored colour, 0 = normal text
        ExcludedRole,
    };

    // Keeps references, not copies: the choice and the dialog must outlive the model, and changes
    // to the dialog's exclusions take effect at the next query.
    FolderChoiceModel(const FolderChoice& choice, const FolderChooserDialog& dialog, QObject* parent)
        : FolderTreeItems(parent), m_choice(choice), m_dialog(dialog)
    {
    }

    bool canFocus(const FolderNode* node) const
    {
        return FolderChoice::canFocus(node, m_dialog.ExcludedFolderIds, m_dialog.IgnoreExclusions);
    }
    // The caller may have changed the exclusions since the rows were drawn.
    void exclusionsChanged()
    {
        // The pair of signals makes the view lay out its rows and ask for flags and colours again.
        // Unlike a model reset, it keeps the current row and the expanded folders.
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const FolderNode* n = nodeOf(index);
        // Judges the folder by its own id only: a subfolder of an excluded folder stays selectable
        // unless it is listed too.
        return canFocus(n) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        const FolderNode* n = nodeOf(index);
        if (!n)
            return {};
        const FolderRecord& d = n->data();
        switch (role) {
        case Qt::DisplayRole:
            return d.Name.text(); // the root too: its stored name
        case Qt::DecorationRole:
            return FolderRowDrawing::folderIcon(FolderRowDrawing::folderImage(n));
        case FolderIdRole:
            return d.FolderId;
        case CountTextRole:
            return FolderChoice::countText(n);
        case FolderImageRole:
            return FolderRowDrawing::folderImage(n);
        case FlagImageRole:
            return FolderRowDrawing::flagImage(n);
        case TextColorRole:
            return d.TextColor;
        case ExcludedRole:
            // Leaves IgnoreExclusions out, so an excluded folder is still drawn in silver when it
            // may be chosen.
            return FolderChoice::isExcluded(d.FolderId, m_dialog.ExcludedFolderIds);
        default:
            return {};
        }
    }

protected:
    const FolderTree* shownTree() const override { return &m_choice.tree(); }

private:
    const FolderChoice& m_choice;
    const FolderChooserDialog& m_dialog;
};

namespace
{

// Refuses to move the focus onto a folder it may not rest on, whoever asks.
class FolderFocusGuard : public QItemSelectionModel
{
public:
    FolderFocusGuard(FolderChoiceModel* model, QObject* parent)
        : QItemSelectionModel(model, parent), m_model(model)
    {
    }
    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override
    {
        // An invalid index is let through, since that is how the current row is cleared.
        if (index.isValid() && !m_model->canFocus(m_model->nodeOf(index)))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    FolderChoiceModel* m_model;
};

// A row: folder icon and flag, the name in the folder's colour (silver when
// excluded) and its count in navy; both in the highlight text colour on the
// focused row while the tree has the keyboard focus.
class FolderChoiceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // Takes its colours from the untouched option: in opt, initStyleOption has already
        // overwritten the text colours with the name's colour.
        const QColor count = highlighted(option, index)
                                 ? option.palette.color(QPalette::HighlightedText)
                                 : Theme::readable(Navy, option.palette.color(QPalette::Base));
        FolderRowDrawing::drawAfterName(painter, opt, option.font,
                                        index.data(FolderChoiceModel::CountTextRole).toString(),
                                        count);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The column is sized to its contents, so without this extra width the count after the
        // name would be cut off.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += FolderRowDrawing::widthAfterName(
            option, index.data(FolderChoiceModel::CountTextRole).toString());
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // An excluded folder keeps its own icon; only its name turns silver.
        option->state |= QStyle::State_Enabled;
        // The later choice wins: stored colour, then silver, then highlight. An excluded folder
        // with a stored red is silver, and takes the highlight text colour when it is the focused
        // row under IgnoreExclusions.
        QColor name =
            FolderRowDrawing::storedColor(index.data(FolderChoiceModel::TextColorRole).toInt(),
                                          option->palette.color(QPalette::Text));
        if (index.data(FolderChoiceModel::ExcludedRole).toBool())
            name = Silver;
        if (highlighted(*option, index))
            name = option->palette.color(QPalette::HighlightedText);
        // The style picks the colour group and role from the row's state. Writing the name's
        // colour into all of them gives the same result in each state.
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
                option->palette.setColor(group, role, name);
        // Without the keyboard focus the selection is drawn light, so that
        // the name keeps its own colour readable on it.
        const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
        // darker(112) divides the button colour's brightness by 1.12, just enough to set the row
        // off.
        if (view && !view->hasFocus())
            option->palette.setColor(QPalette::Highlight,
                                     option->palette.color(QPalette::Button).darker(112));
        FolderRowDrawing::addFlag(option, index.data(FolderChoiceModel::FolderImageRole).toInt(),
                                  index.data(FolderChoiceModel::FlagImageRole).toInt());
    }

private:
    // The focused row while the tree has the keyboard focus.
    static bool highlighted(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        // Without a view as the option's widget nothing counts as highlighted. The current row
        // must also be selected.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        return view && view->hasFocus() && view->currentIndex() == index &&
               (option.state & QStyle::State_Selected);
    }
};

} // namespace

FolderChooserDialog::FolderChooserDialog(const QString& databaseDir, SettingsStore* store, QWidget* parent)
    : QDialog(parent), ExcludedFolderIds(FolderChoice::noExclusions()),
      m_place(ChooserPlace(store, SettingsKeys::ChooseCateg))
{
    setObjectName(QStringLiteral("TfChooseCateg"));
    setWindowTitle(QCoreApplication::translate("TfChooseCateg", "Choose a folder"));
    setSizeGripEnabled(true);

    // Comes before the view is filled, as the model reads m_choice directly and the expansion loop
    // below walks it.
    m_choice.readFromDirectory(databaseDir);
    m_model = new FolderChoiceModel(m_choice, *this, this);

    m_tree = new ChooserTreeView(this);
    m_tree->setObjectName(QStringLiteral("vstCateg"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setItemDelegate(new FolderChoiceDelegate(m_tree));
    m_tree->setModel(m_model);
    // setModel has just created a default selection model, and setSelectionModel does not delete
    // the one it replaces. The guard must therefore come after setModel, and the old one is
    // deleted by hand.
    QItemSelectionModel* old = m_tree->selectionModel();
    m_tree->setSelectionModel(new FolderFocusGuard(m_model, m_tree));
    delete old;
    // Names with their counts are read whole; a long one scrolls sideways.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last section would be fitted to the view's width, and long names could not
    // scroll sideways.
    m_tree->header()->setStretchLastSection(false);
    // Opens each folder as the file recorded it. This needs the model to be set, since expansion
    // belongs to the view's indexes.
    m_choice.tree().forEachPreOrder([this](FolderNode* node) {
        m_tree->setExpanded(m_model->indexOf(node), node->isExpanded());
    });

    auto* ok = new QPushButton(QCoreApplication::translate("TfChooseCateg", "&OK"), this);
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QCoreApplication::translate("TfChooseCateg", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("bCancel"));
    // Keeps OK as the default button even while Cancel has the focus.
    cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WithRangeBar(m_tree, nullptr, this), 1);
    auto* buttons = new QHBoxLayout;
    QWidget* help =
        ChooserHelpButton(this, QStringLiteral("bHelp"), QString::fromLatin1(kHelpTopic));
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Tab goes as the buttons stand: help on the left first.
    setTabOrder(m_tree, help);
    setTabOrder(help, ok);
    setTabOrder(ok, cancel);

    connect(ok, &QPushButton::clicked, this, &FolderChooserDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumSize(278, 170);
    resize(278, 300);
    // Follows the resize, so that a remembered place wins over the 278 by 300 starting size.
    m_place.restore(this);
    m_tree->setFocus();
}

FolderChooserDialog::~FolderChooserDialog()
{
    // The tree and its model read m_choice, which goes before the children.
    delete m_tree;
    // Goes after the view and its focus guard, which both point to it. Deleting a child also takes
    // it off the dialog's list of children, so it is not deleted twice.
    delete m_model;
}

// The work waits for the first show because the caller sets the exclusions and ChosenFolderId
// after construction. A later show of the same dialog leaves the focus and the expanded folders as
// they are.
void FolderChooserDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_model->exclusionsChanged();
    // An empty tree has no first node, and the dialog then opens without rows.
    if (const FolderNode* root = m_choice.tree().firstNode())
        m_tree->expand(m_model->indexOf(root));
    focusChosenFolder();
}

// Reads ChosenFolderId as the caller's wish. If it is -1, unknown or not allowed, no row becomes
// current, and OK does nothing until one is picked.
void FolderChooserDialog::focusChosenFolder()
{
    const FolderNode* node =
        m_choice.folderToFocus(ChosenFolderId, ExcludedFolderIds, IgnoreExclusions);
    if (!node)
        return;
    const QModelIndex index = m_model->indexOf(node);
    // Passes the focus guard, because folderToFocus has applied the same rule. The row is selected
    // as well as made current, which the delegate requires for the highlight colours.
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // Also opens collapsed parents, so a deeply nested folder comes into view.
    m_tree->scrollTo(index);
}

void FolderChooserDialog::okClicked()
{
    // Cleared before the check, so a refused OK leaves -1 and the dialog open. Cancel does not
    // touch the value the caller put in, so the caller has to look at the dialog's result before
    // using the id. Choosing the root is valid and gives 0.
    ChosenFolderId = -1;
    const auto chosen = FolderChoice::choose(m_model->nodeOf(m_tree->currentIndex()),
                                             ExcludedFolderIds, IgnoreExclusions);
    if (!chosen)
        return;
    ChosenFolderId = chosen->id;
    ChosenFolderName = chosen->name;
    accept();
}

// Accepting and rejecting both end here, so the window's place is kept after Cancel as well as
// after OK. It is taken before the base call hides the dialog.
void FolderChooserDialog::done(int result)
{
    m_place.remember(this);
    QDialog::done(result);
}
