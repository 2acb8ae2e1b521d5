/*
 * Connects the navigator's tree view to folder commands, menus, keys and in-place editing. User
 * actions act on the focused folder: FolderRules makes the decision, FolderTreeModel changes the
 * tree, and the session is told of the step. Programmatic focus changes go through makeCurrent,
 * which mutes focus events, followed by one explicit handleFocus, so a folder is listed once per
 * move. Two flags carry state between calls: m_reloading silences the view's signals while the
 * tree is rebuilt, and m_unnamedFolder marks a new folder whose name editor has not been closed
 * yet.
 */
#include "NavigatorController.h"

#include "FolderRules.h"
#include "FolderTreeDelegate.h"
#include "FolderTreeModel.h"
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "session/Utilities.h"
#include "session/ViewState.h"
#include "storage/StoredText.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"
#include "ui/PartContext.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
const char* const DeletingTopic = "Application Dialog Messages\\Deleting.htm";
const char* const DuplicateTopic = "Application Dialog Messages\\Duplicate records.htm";

// The menu is the connection's context, so the copy of `choose` lives no longer than the menu. The
// number is also stored as the action's data.
QAction* addNumbered(QMenu* menu, const QIcon& icon, const QString& text, int number,
                     const std::function<void(int)>& choose)
{
    QAction* a = menu->addAction(icon, text);
    a->setData(number);
    QObject::connect(a, &QAction::triggered, menu, [choose, number] { choose(number); });
    return a;
}

bool isKey(const QKeyEvent* e, int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out, so Insert and Delete on the keypad count as well. Other
    // modifiers must match exactly: Shift+Delete is not taken for Delete.
    return e->key() == key && (e->modifiers() & ~Qt::KeypadModifier) == modifiers;
}
} // namespace

// The tree must already have its model, because the connections below need its selection model and
// a later setModel would install a different one. Without a parent, the controller belongs to the
// tree and is destroyed with it.
NavigatorController::NavigatorController(QTreeView* tree, FolderTreeModel* model,
                                         const PartContext& context, FolderWriter writeFolders,
                                         QObject* parent)
    : QObject(parent ? parent : tree), m_folderTree(tree), m_model(model), m_session(context.session),
      m_settings(context.settings), m_view(context.view), m_commands(context.commands),
      m_writeFolders(std::move(writeFolders))
{
    m_folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-clicking does not start an edit; only the platform's edit key or a click on the
    // selected row does, besides the commands that call startEditing.
    m_folderTree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_delegate = new FolderTreeDelegate(m_view, m_folderTree);
    m_folderTree->setItemDelegate(m_delegate);
    m_delegate->setEditConfirmedHandler([this](FolderNode* node) { editConfirmed(node); });
    // A new folder and the name given it in place are one step; an editor
    // left with Escape keeps the proposed name, and the step is taken then.
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, [this] {
        // On a confirmed edit the delegate commits first, so editConfirmed has already cleared the
        // flag and noted the step. Clearing it here as well keeps a later editor from noting the
        // new folder again.
        if (std::exchange(m_unnamedFolder, false))
            m_session.noteChange(QCoreApplication::translate("NavigatorController", "New Folder"));
    });
    m_model->setRenameHandler(
        [this](FolderNode* node, const QString& text) { return applyRename(node, text); });

    connect(m_folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!m_reloading)
                    handleFocus(m_model->nodeOf(current));
            });
    // A click on the empty space below the folders clears the selection but
    // keeps the focused folder; the focused folder stays selected.
    connect(m_folderTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QItemSelectionModel* selection = m_folderTree->selectionModel();
        // This select() raises selectionChanged once more, but then there is a selection and the
        // handler stops.
        if (!m_reloading && !selection->hasSelection() && selection->currentIndex().isValid())
            selection->select(selection->currentIndex(), QItemSelectionModel::Select);
    });
    connect(m_folderTree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // The node keeps its own copy of the open state, separate from the view's, so that it can
        // be stored with the folder.
        if (FolderNode* n = m_model->nodeOf(index))
            n->setExpanded(true);
    });
    connect(m_folderTree, &QTreeView::collapsed, this, &NavigatorController::onCollapsed);
    m_folderTree->installEventFilter(this);

    attachCommands();
    attachMarkers();
    buildContextMenu();
}

FolderNode* NavigatorController::focusedFolder() const
{
    // Derived from the view's current index each time, so no pointer can go stale after a
    // deletion. Callers have to expect null when no folder is current.
    return m_model->nodeOf(m_folderTree->currentIndex());
}

bool NavigatorController::focusedIsEditable() const
{
    const FolderNode* n = focusedFolder();
    return n && !FolderRules::isRootFolder(n);
}

bool NavigatorController::isExpanded(const FolderNode* node) const
{
    // Asks the view rather than the node: reloadTree shows very deep folders closed although their
    // own flag still says open.
    return m_folderTree->isExpanded(m_model->indexOf(node));
}

// ---- menus and commands ----------------------------------------------------------------

QMenu* NavigatorController::buildIconMenu(QWidget* parent, const std::function<void(int)>& choose)
{
    auto* top = new QMenu(
        QCoreApplication::translate("NavigatorController", "Change Folder Icon..."), parent);
    top->setObjectName(QStringLiteral("menuFolderIcon"));
    QMenu* page = top;
    // With 79 images the pages hold 1 to 20, 21 to 40, 41 to 60 and 61 to 79, each nested in the
    // one before. The last page gets no further submenu, so `page` becomes null just as the loop
    // ends.
    for (int first = 1; first <= FolderRules::FolderImageCount; first += 20) {
        const int last = std::min(first + 19, FolderRules::FolderImageCount);
        // Each page starts with the way on to the next twenty.
        QMenu* more =
            last < FolderRules::FolderImageCount
                ? page->addMenu(QCoreApplication::translate("NavigatorController", "More..."))
                : nullptr;
        for (int i = first; i <= last; ++i)
            addNumbered(page, FolderTreeModel::folderIcon(i),
                        QCoreApplication::translate("NavigatorController", "Folder %1").arg(i), i,
                        choose);
        page = more;
    }
    return top;
}

QMenu* NavigatorController::buildFlagMenu(QWidget* parent, const std::function<void(int)>& choose)
{
    auto* top = new QMenu(
        QCoreApplication::translate("NavigatorController", "Change Folder Flag Marker..."), parent);
    top->setObjectName(QStringLiteral("menuFolderFlag"));
    addNumbered(top, QIcon(), QCoreApplication::translate("NavigatorController", "Not Marked"), 0,
                choose);
    top->addSeparator();
    QMenu* more = top->addMenu(QCoreApplication::translate("NavigatorController", "More..."));
    // Unlike the icon menu there are two levels only: flags 1 to 20 sit beside "Not Marked", and
    // all higher ones share one submenu.
    for (int i = 1; i <= FolderRules::FlagImageCount; ++i)
        addNumbered(i <= 20 ? top : more, FolderTreeModel::flagIcon(i),
                    QCoreApplication::translate("NavigatorController", "Flag %1").arg(i), i,
                    choose);
    return top;
}

void NavigatorController::attachCommands()
{
    // These conditions look up the focused folder each time they run, so one registration holds
    // for whatever folder is current later.
    auto hasFolder = [this] { return focusedFolder() != nullptr; };
    auto editable = [this] { return focusedIsEditable(); };
    m_commands.handle(
        Cmd::FolderAdd, [this] { addFolder(); }, hasFolder);
    m_commands.handle(
        Cmd::SubfolderAdd, [this] { addSubfolder(); }, hasFolder);
    m_commands.handle(
        Cmd::FolderRename, [this] { renameFolder(); }, editable);
    m_commands.handle(
        Cmd::FolderDelete, [this] { deleteFolder(); }, editable);
    // Icon and flag act through their submenus.
    m_commands.handle(Cmd::FolderIcon, {}, editable);
    // The root may carry a flag and a text colour, but no other icon, hence the weaker condition
    // here.
    m_commands.handle(Cmd::FolderFlag, {}, hasFolder);
    m_commands.handle(
        Cmd::FolderColor, [this] { chooseFolderColor(); }, hasFolder);
    m_commands.handle(
        Cmd::NextNonEmptyFolder, [this] { nextNonEmptyFolder(); }, hasFolder);
    m_commands.handle(
        Cmd::Back, [this] { back(); }, hasFolder);
    m_commands.handle(
        Cmd::Forward, [this] { forward(); }, hasFolder);

    m_iconMenu = buildIconMenu(m_folderTree, [this](int image) { setFolderIcon(image); });
    m_commands.action(Cmd::FolderIcon)->setMenu(m_iconMenu);
    m_flagMenu = buildFlagMenu(m_folderTree, [this](int flag) { setFolderFlag(flag); });
    m_commands.action(Cmd::FolderFlag)->setMenu(m_flagMenu);
}

void NavigatorController::attachMarkers()
{
    m_commands.handleMarkers([this](int marker) { nextMarker(marker); });
}

void NavigatorController::buildContextMenu()
{
    auto* menu = new CommandMenu(m_commands, m_folderTree, QStringLiteral("menuNavigatorPopup"));
    m_contextMenu = menu->menu();
    menu->add(Cmd::FolderAdd, QCoreApplication::translate("NavigatorController", "New Folder"));
    menu->add(Cmd::SubfolderAdd,
              QCoreApplication::translate("NavigatorController", "New Subfolder"));
    menu->add(Cmd::FolderRename,
              QCoreApplication::translate("NavigatorController", "Rename Folder"));
    menu->addSeparator();
    menu->add(Cmd::FolderDelete,
              QCoreApplication::translate("NavigatorController", "Delete Folder"));
    menu->addSeparator();
    menu->add(Cmd::Cut, QCoreApplication::translate("NavigatorController", "Cut"));
    menu->add(Cmd::Copy, QCoreApplication::translate("NavigatorController", "Copy"));
    menu->add(Cmd::Paste, QCoreApplication::translate("NavigatorController", "Paste"));
    menu->addSeparator();
    // The context menu gets submenus of its own, parented to it, while those made in
    // attachCommands stay attached to the command actions. Both sets lead to the same setters.
    menu->addSubmenu(buildIconMenu(m_contextMenu, [this](int image) { setFolderIcon(image); }),
                     Cmd::FolderIcon);
    menu->addSubmenu(buildFlagMenu(m_contextMenu, [this](int flag) { setFolderFlag(flag); }),
                     Cmd::FolderFlag);
    menu->add(Cmd::FolderColor,
              QCoreApplication::translate("NavigatorController", "Change Folder Text Color..."));
}

// ---- focus ------------------------------------------------------------------------------

void NavigatorController::handleFocus(FolderNode* node)
{
    // The mute makes handleFocus a no-op for changes the program causes itself. Code that mutes
    // must restore the flag before it calls handleFocus on purpose.
    if (m_view.FocusEventsMuted || !node)
        return;
    // Focusing the last drop target ends its green marking. No model data changes with it, so the
    // viewport has to be repainted by hand.
    if (m_view.LastDropFolder == node) {
        m_view.LastDropFolder = nullptr;
        m_folderTree->viewport()->update();
    }
    // Focusing the root leaves AuthorMode as it is; any other folder ends it.
    if (!FolderTreeModel::isRoot(node))
        m_view.AuthorMode = false;
    Q_EMIT folderFocused(node);
    // Comes after the signal, so the commands are judged by the state the listeners have left.
    m_commands.refresh();
}

void NavigatorController::makeCurrent(FolderNode* node)
{
    // The previous value is restored rather than false, so a call made while events are already
    // muted does not switch them on again.
    const bool muted = std::exchange(m_view.FocusEventsMuted, true);
    m_folderTree->selectionModel()->setCurrentIndex(m_model->indexOf(node),
                                             QItemSelectionModel::ClearAndSelect);
    m_view.FocusEventsMuted = muted;
}

void NavigatorController::scrollToMiddle(FolderNode* node)
{
    if (node)
        m_folderTree->scrollTo(m_model->indexOf(node), QAbstractItemView::PositionAtCenter);
}

void NavigatorController::focusFolder(FolderNode* node)
{
    if (!node)
        return;
    // The view reports a change only when the current row really differs. Muting it and calling
    // handleFocus directly lists the folder exactly once, even if it was current already.
    makeCurrent(node);
    handleFocus(node);
    scrollToMiddle(node);
}

// Reads the focus afresh, so it serves both outcomes of a step: a new folder was made current, or
// none was found and the old one is listed again.
void NavigatorController::finishMove()
{
    if (FolderNode* node = focusedFolder()) {
        handleFocus(node);
        scrollToMiddle(node);
    }
}

void NavigatorController::onCollapsed(const QModelIndex& index)
{
    FolderNode* node = m_model->nodeOf(index);
    if (!node)
        return;
    node->setExpanded(false);
    // The focused folder needs no move, and during a reload the closing of branches is not the
    // user's doing.
    if (m_reloading || node == focusedFolder())
        return;
    // Collapsing another folder moves the focus to it, which lists it.
    m_folderTree->selectionModel()->clearSelection();
    // Not muted, unlike makeCurrent: currentChanged is meant to reach handleFocus. ClearAndSelect
    // also drops the old folder, which the selectionChanged handler selects again when
    // clearSelection empties the selection.
    m_folderTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void NavigatorController::reloadTree()
{
    m_reloading = true;
    // Muting is needed besides m_reloading, because m_reloading is tested only in the handlers of
    // the view's signals, while the mute stops handleFocus for every caller.
    const bool muted = std::exchange(m_view.FocusEventsMuted, true);
    m_folderTree->setUpdatesEnabled(false);
    // The old nodes are gone.
    m_view.LastDropFolder = nullptr;
    // Resets the model, after which all branches are closed in the view and have to be opened
    // again from the stored flags.
    m_model->setDatabase(&m_session.db(), m_session.CurrentDatabaseName());
    // The view lays out open branches recursively; a damaged file can chain
    // folders far deeper than that can go, so very deep folders are shown
    // closed (their stored state is kept for the next save).
    constexpr int kDeepestOpened = 64;
    m_session.db().folders.forEachPreOrder([this](FolderNode* n, int depth) {
        // Read before the view is touched and written back after, because the handlers for
        // expanded and collapsed set the same flag. A folder past the depth limit thus stays
        // marked open although it is shown closed.
        const bool expanded = n->isExpanded();
        m_folderTree->setExpanded(m_model->indexOf(n), expanded && depth < kDeepestOpened);
        n->setExpanded(expanded);
    });
    // Leaves no folder current, so after a reload focusedFolder() finds none until a caller
    // focuses one.
    m_folderTree->selectionModel()->clear();
    m_folderTree->setUpdatesEnabled(true);
    m_view.FocusEventsMuted = muted;
    m_reloading = false;
    // Done last, with both flags restored. As nothing is focused, commands that need a folder now
    // fail their condition.
    m_commands.refresh();
}

void NavigatorController::setQuoteCount(FolderNode* node, int count)
{
    m_model->setQuoteCount(node, count);
}

// ---- editing ----------------------------------------------------------------------------

void NavigatorController::sortTree()
{
    m_model->sortTree(m_settings.AutoSortTree);
}

void NavigatorController::startEditing(FolderNode* node)
{
    if (!node || FolderRules::isRootFolder(node))
        return;
    const QModelIndex index = m_model->indexOf(node);
    // The row is brought into view first, so that the editor opens where the user can see it.
    m_folderTree->scrollTo(index);
    m_folderTree->edit(index);
}

void NavigatorController::addFolder()
{
    FolderNode* focused = focusedFolder();
    if (!focused)
        return;
    // The plan is made before anything is inserted, since its number is based on the present count
    // of siblings.
    const FolderRules::NewFolderPlan plan = FolderRules::planAddFolder(
        m_session.db().folders, focused, m_settings.CanAllowDupTreeNames);
    FolderNode* node = m_model->addFolder(plan.parent, plan.name);
    // Set before the editor opens, because closing the editor is what reads the flag.
    m_unnamedFolder = true;
    focusFolder(node);
    startEditing(node);
    Q_EMIT treeChanged();
}

void NavigatorController::addSubfolder()
{
    FolderNode* focused = focusedFolder();
    if (!focused)
        return;
    const FolderRules::NewFolderPlan plan =
        FolderRules::planAddSubfolder(focused, m_settings.CanAllowDupTreeNames);
    FolderNode* node = m_model->addFolder(plan.parent, plan.name);
    m_unnamedFolder = true;
    // Scrolling to the new folder also opens a closed parent, so a subfolder added to a closed
    // branch becomes visible before its editor starts.
    focusFolder(node);
    startEditing(node);
    Q_EMIT treeChanged();
}

void NavigatorController::renameFolder()
{
    if (focusedIsEditable())
        startEditing(focusedFolder());
}

// Runs inside the model's setData, while the editor is still open. The result tells the view
// whether the name was taken; editConfirmed follows in either case once the delegate has handed
// over the text.
bool NavigatorController::applyRename(FolderNode* node, const QString& text)
{
    // Converted first, so that the comparison with the siblings works on the stored form of the
    // name, the same bytes that renameFolder writes.
    const QByteArray name = StoredText::encode(text);
    switch (FolderRules::checkRename(node, name, m_settings.CanAllowDupTreeNames)) {
    case FolderRules::RenameCheck::Ignored:
        return false;
    case FolderRules::RenameCheck::Duplicate:
        // Told once the editor has closed; then the user gets another go.
        m_rejectedName = text;
        QMetaObject::invokeMethod(this, &NavigatorController::showDuplicateName,
                                  Qt::QueuedConnection);
        return false;
    case FolderRules::RenameCheck::Accepted:
        break;
    }
    m_model->renameFolder(node, name);
    // The folder may change its row here. `node` stays valid because sorting reorders nodes
    // without replacing them.
    sortTree();
    m_folderTree->viewport()->update();
    return true;
}

void NavigatorController::editConfirmed(FolderNode* node)
{
    // Needed even after applyRename has sorted: a new folder confirmed under its proposed name
    // never went through applyRename and still stands last among its siblings.
    sortTree();
    m_folderTree->viewport()->update();
    scrollToMiddle(node);
    m_session.db().TreeModified = true;
    // Clearing the flag here, before closeEditor arrives, keeps the creation and naming of a
    // folder one single step. Any other edit is noted as a rename.
    m_session.noteChange(std::exchange(m_unnamedFolder, false)
                             ? QCoreApplication::translate("NavigatorController", "New Folder")
                             : QCoreApplication::translate("NavigatorController", "Rename Folder"));
    Q_EMIT treeChanged();
    // The writer is optional; it is called last, when order, names and the modified mark are
    // settled.
    if (m_writeFolders)
        m_writeFolders();
}

void NavigatorController::showDuplicateName()
{
    // An editor still open (one opened meanwhile) is cancelled.
    if (QWidget* editor = m_folderTree->indexWidget(m_folderTree->currentIndex()))
        Q_EMIT m_delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_folderTree->viewport()->update();
    // Shows the text as the user typed it, kept by applyRename, and not its encoded form.
    MessageOk(Error, FolderRules::duplicateNameMessage(m_rejectedName),
              HelpReference(QString::fromLatin1(DuplicateTopic)));
    // The new editor starts from the stored name, because the rejected text never reached the
    // record.
    startEditing(focusedFolder());
}

namespace
{
// Whether a live quotation is filed in the folder or one below it.
bool holdsQuotations(const Database& db, const FolderNode* folder)
{
    // An explicit stack replaces recursion, so a very deep chain of folders cannot exhaust the
    // call stack. The search ends at the first folder that holds a quotation.
    std::vector<const FolderNode*> todo{folder};
    while (!todo.empty()) {
        const FolderNode* n = todo.back();
        todo.pop_back();
        if (!db.QuotesInFolder(n->data().FolderId).empty())
            return true;
        for (int i = 0; i < n->childCount(); ++i)
            todo.push_back(n->child(i));
    }
    return false;
}
} // namespace

// Everything that can stop the deletion comes first: the root and last-folder rules, the question,
// then the backup. Only after that are pointers into the branch dropped and the branch removed.
void NavigatorController::deleteFolder()
{
    FolderNode* node = focusedFolder();
    if (!node || FolderRules::isRootFolder(node))
        return;
    // The tree always keeps one top-level folder to work from.
    if (!node->parent() && m_session.db().folders.topLevelCount() == 1)
        return;
    // With the warning switched off no question is asked. Every answer other than MrYes keeps the
    // folder.
    if (m_settings.WarnIfDeleting &&
        MessageChoice(Warning, FolderRules::deleteQuestion(node),
                      HelpReference(QString::fromLatin1(DeletingTopic)),
                      QCoreApplication::translate("NavigatorController", "&Cancel"),
                      QCoreApplication::translate("NavigatorController", "&Do Not Delete"),
                      QCoreApplication::translate("NavigatorController", "&Delete")) != MrYes)
        return;
    // The backup is offered only if quotations would be affected; a folder tree without any is
    // deleted directly. A false result abandons the deletion.
    if (holdsQuotations(m_session.db(), node) && !BackUpBeforeBulkChange(m_session))
        return;
    // Has to be found before the removal, while the node still has a row and a parent. It uses the
    // view's open state, so the focus lands on the row the user sees above: the last visible
    // folder of an open previous sibling, for example.
    FolderNode* above = FolderRules::nodeAbove(
        m_session.db().folders, node, [this](const FolderNode* n) { return isExpanded(n); });
    // The drop marker may point into the branch about to go, and both textLook and handleFocus
    // compare against it later.
    if (m_view.LastDropFolder && m_view.LastDropFolder->isInside(node))
        m_view.LastDropFolder = nullptr;
    {
        // The view moves its current row itself; that is no focus change of ours.
        const bool muted = std::exchange(m_view.FocusEventsMuted, true);
        m_model->removeFolder(node);
        m_view.FocusEventsMuted = muted;
    }
    // Nothing drawn above (the first top-level folder of a damaged tree): the
    // folder the view moved to is listed, so no pane shows the deleted one.
    m_session.noteChange(QCoreApplication::translate("NavigatorController", "Delete Folder"));
    FolderNode* next = above ? above : focusedFolder();
    if (next) {
        makeCurrent(next);
        // The removal and makeCurrent were both muted, so this is the call that lists the folder
        // now focused.
        handleFocus(next);
    }
    Q_EMIT treeChanged();
}

// ---- icon, flag, colour -------------------------------------------------------------------

void NavigatorController::setFolderIcon(int image)
{
    // Valid images start at 1; the value 0 belongs to the root, which focusedIsEditable excludes.
    if (!focusedIsEditable() || image < 1 || image > FolderRules::FolderImageCount)
        return;
    m_model->setIconIndex(focusedFolder(), image);
    m_session.noteChange(QCoreApplication::translate("NavigatorController", "Folder Icon"));
    Q_EMIT treeChanged();
}

void NavigatorController::setFolderFlag(int flag)
{
    FolderNode* node = focusedFolder();
    // Here 0 is allowed and removes the flag. The root is accepted too, in line with the condition
    // given for the flag command.
    if (!node || flag < 0 || flag > FolderRules::FlagImageCount)
        return;
    m_model->setFlagMarker(node, flag);
    m_session.noteChange(QCoreApplication::translate("NavigatorController", "Folder Flag"));
    Q_EMIT treeChanged();
}

void NavigatorController::chooseFolderColor()
{
    FolderNode* node = focusedFolder();
    if (!node)
        return;
    // A folder without a colour of its own starts the dialog at the view's normal text colour.
    const QColor initial =
        FolderTextColor(node->data().TextColor, m_folderTree->palette().color(QPalette::Text));
    const std::optional<QColor> chosen = Ask::color(initial, m_folderTree->window());
    if (!chosen || !chosen->isValid())
        return;
    const QColor c = chosen->toRgb();
    // Packs red into the lowest byte, the reverse of what the model's data() does: red 255, green
    // 128, blue 0 becomes 255 + 128 * 256 = 33023. Black packs to 0, the value that stands for the
    // normal text colour.
    m_model->setTextColor(node, TColor(c.red() | (c.green() << 8) | (c.blue() << 16)));
    m_session.noteChange(QCoreApplication::translate("NavigatorController", "Folder Colour"));
    Q_EMIT treeChanged();
}

// ---- moving the focus ---------------------------------------------------------------------

// Focuses the folder `step` finds from the focused one (staying put when it
// finds none) and lists it.
void NavigatorController::moveFocus(FolderNode* (*step)(const FolderTree&, const FolderNode*))
{
    FolderNode* from = focusedFolder();
    if (!from)
        return;
    // makeCurrent is silent, so finishMove does the listing and scrolling for both outcomes.
    if (FolderNode* n = step(m_session.db().folders, from))
        makeCurrent(n);
    finishMove();
}

void NavigatorController::nextNonEmptyFolder()
{
    moveFocus(&FolderRules::nextNonEmpty);
}
void NavigatorController::back()
{
    moveFocus(&FolderRules::previousPreOrder);
}
void NavigatorController::forward()
{
    moveFocus(&FolderRules::nextPreOrder);
}

void NavigatorController::nextMarker(int marker)
{
    FolderNode* from = focusedFolder();
    if (!from)
        return;
    // Takes an extra argument and so cannot go through moveFocus, but follows the same steps. The
    // search wraps round, so a folder that alone has the marker is found again and stays focused.
    if (FolderNode* n = FolderRules::nextWithMarker(m_session.db().folders, from, marker))
        makeCurrent(n);
    finishMove();
}

// ---- keys -----------------------------------------------------------------------------------

bool NavigatorController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_folderTree)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // These keys belong to the navigator while it has the focus.
        auto* e = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as a normal KeyPress to the tree instead
        // of triggering a shortcut bound to it, so the cases below get to see it.
        if (isKey(e, Qt::Key_Insert, Qt::NoModifier) || isKey(e, Qt::Key_N, Qt::ControlModifier) ||
            isKey(e, Qt::Key_Delete, Qt::NoModifier))
            e->accept();
        break;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (isKey(e, Qt::Key_Insert, Qt::NoModifier)) {
            addFolder();
            return true;
        }
        if (isKey(e, Qt::Key_N, Qt::ControlModifier)) {
            addSubfolder();
            return true;
        }
        // Swallowed so that the view does not handle it as well; the deletion waits for the
        // release.
        if (isKey(e, Qt::Key_Delete, Qt::NoModifier))
            return true; // acted on when released
        break;
    }
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        m_folderTree->viewport()->update();
        // A key held down can send repeated releases. Skipping those lets one keystroke delete one
        // folder at most.
        if (isKey(e, Qt::Key_Delete, Qt::NoModifier) && !e->isAutoRepeat()) {
            deleteFolder();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
