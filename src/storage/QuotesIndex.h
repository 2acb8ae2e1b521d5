#pragma once

#include "Records.h"

#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A table of the live quotations of a quotes file, in file order: where each
// record starts and the fields that filters of random draws look at. Made by
// one pass over the records (texts skipped) and kept in the user's cache
// folder, stamped with the file's size, time and identity, like `strfile`'s
// table of a fortune file: a draw reads the table and one record, not the file.
struct QuotesIndexEntry {
    qint64 offset = 0;
    std::array<std::int32_t, QuoteRecord::FolderSlots> folderIds{};
    std::int32_t rating = 0;
    std::int32_t favorite = 0;
};

// The table of one quotes file: mapped from the cache, or made in memory.
class QuotesTable
{
public:
    explicit QuotesTable(std::vector<QuotesIndexEntry> entries);
    QuotesTable(std::unique_ptr<QFile> mapped, const QuotesIndexEntry* entries, std::size_t count);
    std::size_t size() const { return m_count; }
    const QuotesIndexEntry& operator[](std::size_t i) const { return m_entries[i]; }

private:
    std::vector<QuotesIndexEntry> m_own;
    std::unique_ptr<QFile> m_mapped;
    const QuotesIndexEntry* m_entries = nullptr;
    std::size_t m_count = 0;
};

// The table for the database's quotes file: the cached one when its stamp
// matches the file, else made now (and cached). None when the file cannot be
// read as it is (an unfinished change, damage, an older version).
std::unique_ptr<QuotesTable> QuotesIndex(const QString& dbDir);

// Reads the quotation whose record starts at `offset` (text included); none
// when it cannot be read.
std::optional<QuoteRecord> ReadQuoteAt(const QString& dbDir, qint64 offset);
