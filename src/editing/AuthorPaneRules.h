#pragma once

#include <QString>

#include <cstdint>

class Database;

// What the author pane's commands do to the records. The caller repaints,
// writes the files and tells the user.
namespace AuthorPaneRules
{

// The live quotations written by the author.
int liveQuoteCount(const Database& db, std::int32_t authorId);

// Marks the author deleted (the record stays in the list until the next
// load, so indexes held by views stay valid) and the tree as changed. Its
// quotations are not touched. False for an index outside the list.
bool deleteAuthor(Database& db, int authorIndex);

// Marks every live quotation of the author deleted, sets the author's count
// to 0 and each folder that held one of them to the number of live
// quotations it holds now, and marks the tree as changed. Returns how many
// quotations were removed.
int removeQuotesOfAuthor(Database& db, int authorIndex);

// The pane's delete confirmation: the usual question and how many
// quotations the author has, which stay without an author.
QString deleteQuestion(const QString& authorName, int quotes);
// The confirmation of removing all of an author's quotations.
QString removeQuotesQuestion(const QString& authorName, int quotes);

// The row to focus once `removed` is taken out of a pane of `rows` rows
// that selects one row at a time: the row after it, else the row before it;
// -1 when it was the only row. In numbers of the pane before the removal.
int rowToFocusAfterRemoval(int rows, int removed);

} // namespace AuthorPaneRules
