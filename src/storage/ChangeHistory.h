#pragma once

#include "Database.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

// One change made to a database, as the records it touched were before and
// after it, so that it can be taken back (undone) and made again (redone).
struct ChangeStep {
    QString name; // what the user did ("Delete Quotations")

    struct Quote {
        std::size_t index = 0;
        bool appended = false; // made by the change: nothing before it
        QuoteRecord before, after;
    };
    struct Author {
        int index = 0;
        bool appended = false;
        AuthorRecord before, after;
    };
    // A quotation whose deleted mark alone changed (deleting many keeps
    // sixteen bytes of each).
    struct Mark {
        std::size_t index = 0;
        std::uint8_t before = 0, after = 0;
    };
    std::vector<Quote> quotes;
    std::vector<Mark> marks;
    std::vector<Author> authors;
    // The folder tree as its file holds it; both empty when it did not change.
    QByteArray foldersBefore, foldersAfter;
    std::int32_t nextFolderIdBefore = 0, nextFolderIdAfter = 0;

    bool isEmpty() const
    {
        return quotes.empty() && marks.empty() && authors.empty() && foldersBefore.isEmpty();
    }
    // The memory the step holds, near enough.
    std::size_t bytes() const;
};

// Makes the database as it was before the step (`undo`) or after it. The
// records change through their lists' edit(), so the next save writes what
// changed; a record the step made is marked deleted again when it is taken
// back. Whether a folder is expanded, and the count kept with it, stay as
// they are now.
void ApplyStep(Database& db, const ChangeStep& step, bool undo);

// The steps of the changes made to one open database, for Undo and Redo. It
// knows the database as the last step left it (the quotations and the
// authors tell their own originals since then, the folders are kept) and
// turns what changed since into the next step.
class ChangeHistory
{
public:
    // At most `steps` steps, together holding at most `bytes`.
    explicit ChangeHistory(int steps = 100, std::size_t bytes = std::size_t(256) << 20)
        : m_limit{steps, bytes}
    {
    }

    // Forgets every step: the database as it is now is where they start.
    void reset(Database& db);
    // What changed since the last step becomes a step named `name`, and the
    // steps undone before it are dropped; false when nothing changed (a
    // folder opened or closed, or its count brought up to date, is no change). The oldest steps are
    // dropped past the limit; a step larger than the whole limit empties the history, itself
    // included.
    bool record(const QString& name, Database& db);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_list.size(); }
    QString undoName() const { return canUndo() ? m_list[m_done - 1].name : QString(); }
    QString redoName() const { return canRedo() ? m_list[m_done].name : QString(); }
    // Takes the last step made back, or makes the next step undone again;
    // false when there is none.
    bool undo(Database& db);
    bool redo(Database& db);

    // The quotations the last undo or redo changed, in list order.
    const std::vector<std::size_t>& lastTouched() const { return m_touched; }

    // Whether taking back or making again a kept step would make a
    // quotation that is deleted now live again.
    bool mayRevive(const QuoteList& quotes) const;

    int count() const { return int(m_list.size()); }
    // The name of step i (0 the oldest kept), and how many of the steps are
    // made (the others were undone and can be made again).
    QString nameOf(int i) const { return m_list[std::size_t(i)].name; }
    int done() const { return int(m_done); }
    std::size_t bytes() const { return m_held; }

private:
    void markCurrent(Database& db);
    void drop(std::size_t from, std::size_t to);
    void noteTouched(const ChangeStep& step);

    struct {
        int steps;
        std::size_t bytes;
    } m_limit;
    std::deque<ChangeStep> m_list;
    std::size_t m_done = 0; // steps [0, m_done) are made, the rest undone
    std::size_t m_held = 0; // bytes
    std::vector<std::size_t> m_touched;
    // The database as the last step left it.
    std::size_t m_quoteCount = 0;
    int m_authorCount = 0;
    QByteArray m_folders, m_foldersKey;
    std::int32_t m_nextFolderId = 0;
};
