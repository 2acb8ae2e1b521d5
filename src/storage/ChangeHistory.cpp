/*
 * Finds what changed in a database since it was last looked at, keeps that as a step, and plays
 * steps backwards or forwards. Reset comes first, because it turns on the lists' tracking that a
 * later record draws on. Record, undo and redo share one baseline, which markCurrent takes anew
 * after each of them, and one list of steps split by m_done into made and undone ones. Undo and
 * redo go through ApplyStep, which changes records by their index, so records are marked deleted
 * rather than taken out of the lists.
 */
#include "ChangeHistory.h"

#include "DatabaseFiles.h"
#include "FolderCounts.h"
#include "Records.h"

#include <QHash>

#include <algorithm>
#include <set>
#include <unordered_set>

namespace
{

// A differing text settles the answer before either record is encoded.
bool sameQuote(const QuoteRecord& a, const QuoteRecord& b)
{
    return a.Text == b.Text && RecordImage::encode(a) == RecordImage::encode(b);
}

bool sameAuthor(const AuthorRecord& a, const AuthorRecord& b)
{
    return RecordImage::encode(a) == RecordImage::encode(b);
}

// The tree as it counts for a change: every record and its depth, but not
// whether a folder is expanded nor the count of quotations kept with it
// (the views keep that up to date as they show a folder).
QByteArray foldersKey(const FolderTree& tree)
{
    QByteArray key;
    tree.forEachPreOrder([&key](FolderNode* node, int depth) {
        FolderRecord d = node->data();
        // Fixed values here keep opening a folder or refreshing its count from looking like a
        // change to the tree.
        d.Expanded = 1;
        d.QuoteCount = 0;
        key += RecordImage::encode(d);
        // Records in the same order can still form different trees: A, B, C may have C beneath A
        // or beside it, and only the depth of C tells which.
        key += QByteArray::number(depth);
    });
    return key;
}

// The tree of the image, its folders that are still there expanded and
// counted as they are now.
void putFolders(Database& db, const QByteArray& image, std::int32_t nextFolderId)
{
    // Noted by folder id before the tree is cleared, since the expanded state and the counts of
    // now are put back on the folders of the image.
    QHash<std::int32_t, FolderRecord> now;
    db.folders.forEachPreOrder(
        [&now](FolderNode* node) { now.insert(node->data().FolderId, node->data()); });
    db.folders.clear();
    std::int32_t next = nextFolderId;
    ParseFolders(image, db.folders, next);
    // The counter never ends below the one the step holds: if reading the image leaves 12 and the
    // step says 15, it becomes 15.
    db.NextFolderId = std::max(next, nextFolderId);
    db.folders.forEachPreOrder([&](FolderNode* node) {
        const auto it = now.constFind(node->data().FolderId);
        // A folder that was not in the tree until now keeps what the image says.
        if (it == now.cend())
            return;
        if (it->Expanded != node->data().Expanded || it->QuoteCount != node->data().QuoteCount) {
            FolderRecord& d = db.folders.edit(node);
            d.Expanded = it->Expanded;
            d.QuoteCount = it->QuoteCount;
        }
    });
}

} // namespace

std::size_t ChangeStep::bytes() const
{
    // An estimate: structs, folder images and quotation texts are counted, other contents of the
    // records are not. A step must give the same sum when it is added to m_held and when it is
    // dropped, or the total drifts.
    std::size_t n = sizeof(ChangeStep) + std::size_t(foldersBefore.size() + foldersAfter.size());
    for (const Quote& q : quotes)
        n += sizeof(Quote) + std::size_t(q.before.Text.size() + q.after.Text.size());
    return n + marks.size() * sizeof(Mark) + authors.size() * sizeof(Author);
}

void ApplyStep(Database& db, const ChangeStep& step, bool undo)
{
    // The folders whose quotations change are counted again afterwards; the
    // counts the images hold are those of when they were taken.
    std::unordered_set<std::int32_t> touched;
    const auto touch = [&touched](const QuoteRecord& q) {
        for (const std::int32_t id : q.FolderIds)
            if (id > 0)
                touched.insert(id);
    };
    // Both images matter: a quotation moved from folder 3 to folder 5 changes the count of each,
    // whichever way the step is played.
    for (const ChangeStep::Quote& q : step.quotes) {
        touch(q.before);
        touch(q.after);
    }
    for (const ChangeStep::Quote& q : step.quotes) {
        if (q.index >= db.quotes.size())
            continue;
        // An appended record has no earlier image to return to. Undoing marks it deleted and
        // leaves it in its place, so the indexes held by other steps stay right; redoing writes
        // the whole later image over it.
        if (!undo)
            db.quotes.edit(q.index) = q.after;
        else if (q.appended)
            db.quotes.setDeleted(q.index, 1);
        else
            db.quotes.edit(q.index) = q.before;
    }
    std::vector<std::size_t> marked;
    marked.reserve(step.marks.size());
    for (const ChangeStep::Mark& m : step.marks) {
        if (m.index >= db.quotes.size())
            continue;
        // A mark holds no folders of its own, so they are read from the record in the list.
        touch(db.quotes[m.index]);
        db.quotes.setDeleted(m.index, undo ? m.before : m.after);
        marked.push_back(m.index);
    }
    for (const ChangeStep::Author& a : step.authors) {
        if (a.index >= db.authors.size())
            continue;
        if (!undo)
            db.authors.edit(a.index) = a.after;
        else if (a.appended)
            db.authors.edit(a.index).Deleted = 1;
        else
            db.authors.edit(a.index) = a.before;
    }
    if (!step.foldersBefore.isEmpty()) {
        putFolders(db, undo ? step.foldersBefore : step.foldersAfter,
                   undo ? step.nextFolderIdBefore : step.nextFolderIdAfter);
        db.TreeModified = true;
        // A folder that comes back with the image brings an old count, so every folder with a
        // positive id is counted again.
        db.folders.forEachPreOrder([&touched](FolderNode* node) {
            if (node->data().FolderId > 0)
                touched.insert(node->data().FolderId);
        });
    }
    // A step of marks alone (a deletion of many) keeps the index.
    if (step.quotes.empty() && step.foldersBefore.isEmpty())
        db.QuotesMarked(marked);
    else
        db.QuotesReplaced();
    if (!touched.empty()) {
        RecountFolders(db, std::set<std::int32_t>(touched.begin(), touched.end()));
        db.TreeModified = true;
    }
}

void ChangeHistory::reset(Database& db)
{
    drop(0, m_list.size());
    m_done = 0;
    db.quotes.setTracksSteps(true);
    db.authors.setTracksSteps(true);
    markCurrent(db);
}

void ChangeHistory::markCurrent(Database& db)
{
    // The originals are taken only to be forgotten. ApplyStep edits through the same lists, and
    // without this an undo would turn up as a new change at the next record.
    db.quotes.takeStepOriginals();
    db.authors.takeStepOriginals();
    m_quoteCount = db.quotes.size();
    m_authorCount = db.authors.size();
    m_folders = SerializeFolders(db.folders);
    m_foldersKey = foldersKey(db.folders);
    m_nextFolderId = db.NextFolderId;
}

bool ChangeHistory::record(const QString& name, Database& db)
{
    // Steps only append or mark, so a list shorter than the baseline means that the indexes no
    // longer name the same records.
    if (db.quotes.size() < m_quoteCount || db.authors.size() < m_authorCount) {
        reset(db); // replaced, not changed: no step can say it
        return false;
    }
    ChangeStep step;
    step.name = name;
    // A step larger than the whole bound is given up as soon as it is seen
    // to be (removing all of a million quotations), not after it was made.
    std::size_t size = sizeof(ChangeStep);
    const auto fits = [&](const ChangeStep::Quote& q) {
        size += sizeof q + std::size_t(q.before.Text.size() + q.after.Text.size());
        return size <= m_limit.bytes;
    };
    bool fitting = true;
    // Records below m_quoteCount are compared with their originals, those from there on are new.
    // With a baseline of 100 and 102 quotations now, 100 and 101 become appended ones.
    QuoteOriginals originals = db.quotes.takeStepOriginals();
    for (auto& [i, before] : originals.records)
        if (fitting && i < m_quoteCount && !sameQuote(before, db.quotes[i])) {
            step.quotes.push_back({i, false, std::move(before), db.quotes[i]});
            fitting = fits(step.quotes.back());
        }
    for (std::size_t i = m_quoteCount; fitting && i < db.quotes.size(); ++i) {
        step.quotes.push_back({i, true, {}, db.quotes[i]});
        fitting = fits(step.quotes.back());
    }
    // The marks come in list order.
    for (std::size_t i = 0; i < std::min(originals.marks.size(), m_quoteCount); ++i) {
        const std::int16_t before = originals.marks[i];
        // A negative entry holds no earlier mark; one equal to the present mark, as after deleting
        // and restoring, makes no change.
        if (before >= 0 && std::uint8_t(before) != db.quotes[i].Deleted)
            step.marks.push_back({i, std::uint8_t(before), db.quotes[i].Deleted});
    }
    size += step.marks.size() * sizeof(ChangeStep::Mark);
    fitting = fitting && size <= m_limit.bytes;
    if (!fitting) {
        // The older steps go too: they lead back from a state before this change, and with no step
        // for the change itself they would be applied to records they do not fit.
        drop(0, m_list.size());
        m_done = 0;
        markCurrent(db);
        return false;
    }
    // The originals need not come in list order, but noteTouched relies on it.
    std::sort(step.quotes.begin(), step.quotes.end(),
              [](const auto& a, const auto& b) { return a.index < b.index; });

    for (auto& [i, before] : db.authors.takeStepOriginals())
        if (i < m_authorCount && !sameAuthor(before, db.authors[i]))
            step.authors.push_back({i, false, std::move(before), db.authors[i]});
    for (int i = m_authorCount; i < db.authors.size(); ++i)
        step.authors.push_back({i, true, {}, db.authors[i]});
    const QByteArray key = foldersKey(db.folders);
    if (key != m_foldersKey) {
        step.foldersBefore = m_folders;
        step.foldersAfter = SerializeFolders(db.folders);
        step.nextFolderIdBefore = m_nextFolderId;
        step.nextFolderIdAfter = db.NextFolderId;
    }
    // Done even when the step turns out empty, so that the kept folder image takes up the expanded
    // folders and counts of now.
    markCurrent(db);
    if (step.isEmpty())
        return false;

    // Reached only with a real change, so a record that finds none leaves the undone steps ready
    // for redo.
    drop(m_done, m_list.size());
    const std::size_t bytes = step.bytes();
    // Weighed again because the running size left out the authors and the folder images.
    if (bytes > m_limit.bytes) {
        drop(0, m_list.size());
        m_done = 0;
        return false;
    }
    m_list.push_back(std::move(step));
    m_held += bytes;
    m_done = m_list.size();
    // Drops from the oldest end, and m_done moves down with each: at a limit of 100 the 101st step
    // pushes out the first and m_done returns to 100. A negative limit counts as 0.
    while (m_list.size() > std::size_t(std::max(m_limit.steps, 0)) || m_held > m_limit.bytes) {
        drop(0, 1);
        --m_done;
    }
    return true;
}

bool ChangeHistory::undo(Database& db)
{
    if (!canUndo())
        return false;
    // With three steps made, this applies step 2 and leaves m_done at 2, which is the step redo
    // would then apply.
    ApplyStep(db, m_list[--m_done], true);
    noteTouched(m_list[m_done]);
    markCurrent(db);
    return true;
}

bool ChangeHistory::redo(Database& db)
{
    if (!canRedo())
        return false;
    ApplyStep(db, m_list[m_done], false);
    noteTouched(m_list[m_done++]);
    markCurrent(db);
    return true;
}

// Looks through made and undone steps alike, as undo and redo can reach both. The earlier image of
// an appended quotation is left out, because undoing never writes it back.
bool ChangeHistory::mayRevive(const QuoteList& quotes) const
{
    const auto deadNow = [&quotes](std::size_t i) { return i < quotes.size() && !quotes[i].isLive(); };
    for (const ChangeStep& step : m_list) {
        for (const ChangeStep::Mark& m : step.marks)
            if (deadNow(m.index) && (m.before == 0 || m.after == 0))
                return true;
        for (const ChangeStep::Quote& q : step.quotes)
            if (deadNow(q.index) && (q.after.isLive() || (!q.appended && q.before.isLive())))
                return true;
    }
    return false;
}

void ChangeHistory::noteTouched(const ChangeStep& step)
{
    m_touched.clear();
    for (const ChangeStep::Quote& q : step.quotes)
        m_touched.push_back(q.index);
    for (const ChangeStep::Mark& m : step.marks)
        m_touched.push_back(m.index);
    if (!step.quotes.empty() && !step.marks.empty()) // each comes in order
        std::sort(m_touched.begin(), m_touched.end());
}

// Drops steps [from, to) and takes their bytes off m_held while they can still be measured. It
// leaves m_done alone; the caller must set it right.
void ChangeHistory::drop(std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        m_held -= m_list[i].bytes();
    m_list.erase(m_list.begin() + std::ptrdiff_t(from), m_list.begin() + std::ptrdiff_t(to));
}
