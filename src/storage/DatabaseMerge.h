#pragma once

#include "Database.h"

#include <QString>

#include <functional>

// Merging another state of the same database (another machine's copy, a
// sync tool's conflict copy) into the open one, so that nothing either side
// holds is lost.
//
// Quotations carry no id: they are matched by what they are, their text,
// their author's name, their source, their year and the date they were
// added. Two matched quotations that differ in anything else (rating,
// folders, marks, notes...) were changed on one side or both. With a common
// earlier state (`base`: the state the program last read, or a backup) a
// change made on one side only is taken; changed on both sides, or with no
// earlier state to tell, both versions are kept, filed in the folder "Merge
// conflicts" for the user to decide. A quotation one side lacks is added,
// unless the earlier state shows that it was there and the other side
// deleted it unchanged: then it stays deleted (or is deleted).
//
// Authors are matched by name, folders by their path from the root (names
// compared without case); those the other side added are added here with
// ids of this side's, so that ids both sides gave to different things never
// mix. Merging the same state again changes nothing.
namespace DatabaseMerge
{

inline constexpr char ConflictsFolder[] = "Merge conflicts";

struct Report {
    int quotesAdded = 0;
    int quotesChanged = 0;
    int quotesDeleted = 0;
    int conflicts = 0; // quotations kept in both versions
    int authorsAdded = 0;
    int foldersAdded = 0;
    Report& operator+=(const Report& r)
    {
        quotesAdded += r.quotesAdded;
        quotesChanged += r.quotesChanged;
        quotesDeleted += r.quotesDeleted;
        conflicts += r.conflicts;
        authorsAdded += r.authorsAdded;
        foldersAdded += r.foldersAdded;
        return *this;
    }
    bool changed() const
    {
        return quotesAdded || quotesChanged || quotesDeleted || conflicts || authorsAdded ||
               foldersAdded;
    }
    // "2 quotations and 1 folder came from another copy; 1 quotation was
    // changed there both ways and kept twice (see "Merge conflicts")."
    QString summary() const;
};

Report Merge(Database& ours, const Database& theirs, const Database* base = nullptr);

// The common earlier state as the records of a database that `includes`
// names (all its live ones when empty): for a program that knows which of
// its own records were changed since its files were last read or written,
// the earlier state is its records but those (and those it deleted since).
// It may be `ours` itself: its records are looked at before they change, and
// `versionThen` gives those changed since as they were.
struct EarlierState {
    const Database* db = nullptr;
    std::function<bool(std::size_t)> includes;
    // Record i as it was then, when not as `db` holds it now.
    std::function<const QuoteRecord*(std::size_t)> versionThen;
};
Report Merge(Database& ours, const Database& theirs, const EarlierState& base);

} // namespace DatabaseMerge
