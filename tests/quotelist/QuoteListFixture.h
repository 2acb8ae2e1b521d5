#pragma once

// A small database for the quote list tests: folders "Poetry" (101) and
// "Prose" (102) under the root, three authors (one deleted), and quotations
// filed in various ways.

#include "FileBytes.h"
#include "storage/Database.h"

#include <vector>

inline QuoteRecord quoteIn(std::initializer_list<std::int32_t> folders, std::int32_t authorId,
                              const QByteArray& text = "text")
{
    QuoteRecord q;
    q.FolderIds.fill(-1);
    std::size_t slot = 0;
    for (std::int32_t f : folders)
        q.FolderIds[slot++] = f;
    q.AuthorId = authorId;
    q.Text = text;
    return q;
}

inline void fillSampleDatabase(Database& db)
{
    FolderRecord root;
    root.FolderId = 0;
    root.Name.assign("Pithbook");
    FolderNode* top = db.folders.insert(nullptr, root);
    FolderRecord poetry;
    poetry.FolderId = 101;
    poetry.Name.assign("Poetry");
    db.folders.insert(top, poetry);
    FolderRecord prose;
    prose.FolderId = 102;
    prose.Name.assign("Prose");
    db.folders.insert(top, prose);

    db.authors.append(authorWith(100, "Smith", "John"));
    db.authors.append(authorWith(101, "Austen"));
    db.authors.append(authorWith(102, "Gone", "Long"));
    db.authors.edit(2).Deleted = 1;

    db.quotes.push_back(quoteIn({101}, 100));      // 0
    db.quotes.push_back(quoteIn({102}, 101));      // 1
    db.quotes.push_back(quoteIn({101, 101}, 100)); // 2: filed twice in one folder
    db.quotes.push_back(quoteIn({101}, 100));      // 3: deleted
    db.quotes.lastAppended().Deleted = 1;
    db.quotes.push_back(quoteIn({102, -1, 0, 101}, 999)); // 4: unknown author, folder in slot 3
    db.quotes.push_back(quoteIn({101}, 102));             // 5: deleted author
    db.quotes.push_back(quoteIn({0, 0}, 101));            // 6: empty slots only
    db.quotes.push_back(quoteIn({-1, 101}, 100));         // 7: first slot empty
    db.quotes.push_back(quoteIn({555}, 100));             // 8: removed folder
}
