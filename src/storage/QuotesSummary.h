#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What a writer that only appends quotations needs to know of a quotes file
// without reading it: that it is a current file whose records run whole to
// its end, how many are live, and which author ids its quotations name (a new
// author must take none of them). Made by one pass over the records, their
// texts skipped, and kept in the user's cache folder stamped with the file's
// size, time and identity, so that the next writer reads that instead, as
// `strfile` keeps a fortune file's table.
struct QuotesSummary {
    qint64 size = 0;               // the file's size
    int live = 0;                  // live quotations
    QList<std::int32_t> authorIds; // named by the quotations, ascending, each once

    void noteAppended(qint64 bytes, std::int32_t authorId);
};

// The summary of the database's quotes file: the cached one when its stamp
// matches the file, else made now (and cached). None when the file is no
// current one whose records are whole, or cannot be read.
std::optional<QuotesSummary> SummarizeQuotes(const QString& dbDir);
// Caches the summary for the quotes file as it is now (after an append).
void CacheQuotesSummary(const QString& dbDir, const QuotesSummary& summary);
