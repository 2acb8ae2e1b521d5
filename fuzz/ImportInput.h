#pragma once

#include "storage/QuoteImport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// How the import target reads its input, shared with the seed maker: a byte
// of flags (bit 0 skip duplicates, bit 1 cancel at the first progress report,
// bits 2-3 the target folder), a byte giving the number of columns, one byte
// per column with its field code, then the bytes of the file.
struct ImportInput {
    ImportOptions options;
    bool cancel = false;
    QByteArray file;

    static constexpr std::int32_t Targets[] = {101, 103, 0, 999};

    static ImportInput parse(const uint8_t* data, std::size_t size)
    {
        ImportInput in;
        in.options.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        in.options.now = 45000.5;
        std::size_t p = 0;
        const auto next = [&]() -> uint8_t { return p < size ? data[p++] : 0; };
        const uint8_t flags = next();
        in.options.skipDuplicates = flags & 1;
        in.cancel = flags & 2;
        in.options.targetFolderId = Targets[(flags >> 2) & 3];
        const int columns = next() % 9;
        for (int c = 0; c < columns; ++c)
            in.options.fieldOfColumn.push_back(next() % ImportField::Count);
        if (p < size)
            in.file = QByteArray(reinterpret_cast<const char*>(data) + p, qsizetype(size - p));
        return in;
    }

    static QByteArray header(uint8_t flags, std::initializer_list<int> codes)
    {
        QByteArray h;
        h += char(flags);
        h += char(codes.size());
        for (int c : codes)
            h += char(c);
        return h;
    }

    // Pithbook(0) { Folder 1(101) { Poems(103) }, Prose(104) }; Hugo, Victor
    // (100) with one quotation in Poems, a deleted author of the same name.
    static void buildDatabase(Database& db)
    {
        db.buildDefaultTree();
        const std::int32_t poems = db.AddFolderNode(db.FindFolderNode(101), "Poems");
        db.AddFolderNode(db.folders.firstNode(), "Prose");
        const auto victorHugo = [&db](std::int32_t id, std::uint8_t deleted, std::int32_t quotes) {
            AuthorRecord a;
            a.AuthorId = id;
            a.Surname.assign("Hugo");
            a.FirstName.assign("Victor");
            a.Deleted = deleted;
            a.QuoteCount = quotes;
            db.authors.append(a);
        };
        victorHugo(99, 1, 0);
        victorHugo(100, 0, 1);
        QuoteRecord q;
        q.FolderIds.fill(-1);
        q.FolderIds[0] = poems;
        q.AuthorId = 100;
        q.Text = "Old";
        q.TextLength = 3;
        db.quotes.push_back(q);
        db.TreeModified = false;
    }
};
