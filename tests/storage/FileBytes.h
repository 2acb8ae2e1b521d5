#pragma once

// Small builders for crafted database file images used by the file tests.

#include "storage/DatabaseDir.h"
#include "storage/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

inline QByteArray int32Bytes(std::int32_t v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    return QByteArray(raw, 4);
}

inline QuoteRecord quoteWith(const QByteArray& text, std::int32_t authorId = 100,
                                std::int32_t folder = 101)
{
    QuoteRecord q;
    q.FolderIds.fill(-1);
    q.FolderIds[0] = folder;
    q.AuthorId = authorId;
    q.Text = text;
    return q;
}

// One record as a quotes file stores it: the first `recordSize` bytes of the
// image, the length, the text.
inline QByteArray quoteEntry(const QuoteRecord& q, int recordSize = 520)
{
    return RecordImage::encode(q).left(recordSize) + int32Bytes(std::int32_t(q.Text.size())) +
           q.Text;
}

inline FolderRecord folderRecord(std::int32_t id, const char* name, std::int32_t level,
                                    bool expanded = true)
{
    FolderRecord f;
    f.FolderId = id;
    f.Name.assign(name);
    f.Level = level;
    f.Expanded = expanded ? 1 : 0;
    return f;
}

inline QByteArray foldersFile(std::initializer_list<FolderRecord> records)
{
    QByteArray out(FileHeaders::Folders);
    for (const auto& r : records)
        out += RecordImage::encode(r);
    return out;
}

inline AuthorRecord authorWith(std::int32_t id, const char* surname, const char* first = "")
{
    AuthorRecord a;
    a.AuthorId = id;
    a.Surname.assign(surname);
    a.FirstName.assign(first);
    return a;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a database into `dir` (made when missing): the default tree, the
// author 100 "Seneca" and `count` quotations of his in "Folder 1", "quote 0",
// "quote 1" ... each followed by `padding`.
inline bool writeSampleDatabase(const QString& dir, int count, const QByteArray& padding = {})
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    db.authors.append(authorWith(100, "Seneca"));
    for (int i = 0; i < count; ++i)
        db.quotes.push_back(quoteWith("quote " + QByteArray::number(i) + padding));
    return WriteDatabaseFiles(dir, db).ok();
}
