// Adding one quotation to a database of 100,000 (the author found or made,
// the record appended, the three files written), beside writing the same
// bytes once the same safe way.

#include "DatabaseGenerator.h"
#include "storage/DatabaseDir.h"
#include "storage/QuoteSaving.h"

#include <QDir>
#include <QSaveFile>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace
{

// Loaded once, at the first call, by the initializer of the static flag. Both benchmarks share the
// object, so the quotations and authors added by BM_AddQuoteAndSave stay in it and are among the
// bytes BM_WriteSameBytesOnce serializes when it runs afterwards.
Database& database()
{
    static Database db;
    static const bool loaded = [] {
        const QString dir =
            EnsureGeneratedDatabase(QDir::temp().filePath(QStringLiteral("pithbook-bench/Big")));
        ReadDatabaseFiles(dir, db);
        return true;
    }();
    (void)loaded;
    return db;
}

// Saving goes to a directory of its own, so the generated database stays as its tag describes it.
QString saveDir()
{
    const QString dir = QDir::temp().filePath(QStringLiteral("pithbook-bench/Adding"));
    QDir().mkpath(dir);
    return dir;
}

void BM_AddQuoteAndSave(benchmark::State& state)
{
    Database& db = database();
    const QString dir = saveDir();
    int n = 0;
    for (auto _ : state) {
        TypedAuthor author;
        // Every other one by an author of the list, the rest by a new one.
        author.surname = (n % 2 ? db.authors[n % db.authors.size()].Surname.bytes()
                                : "Newcomer " + QByteArray::number(n));
        ++n;
        QuoteRecord q;
        q.FolderIds[0] = 101;
        q.AuthorId = ResolveAuthor(db, -1, author);
        q.Text = "A quotation of an ordinary length, a sentence or two that someone "
                 "found worth keeping for later.";
        // Set by hand to keep the length in step with the text assigned above.
        q.TextLength = std::int32_t(q.Text.size());
        db.quotes.push_back(q);
        if (!WriteDatabaseFiles(dir, db).ok())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_AddQuoteAndSave)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesOnce(benchmark::State& state)
{
    Database& db = database();
    // Serialized before the loop, so that only the writing is timed.
    const QByteArray bytes[] = {SerializeFolders(db.folders), SerializeQuotes(db.quotes),
                                SerializeAuthors(db.authors)};
    const QString dir = saveDir();
    for (auto _ : state) {
        int i = 0;
        for (const QByteArray& b : bytes) {
            QSaveFile f(QDir(dir).filePath(QStringLiteral("raw%1").arg(i++)));
            f.open(QIODevice::WriteOnly);
            // Pieces of 1 MiB, the last one shorter: 2.5 MiB goes out as 1, 1 and 0.5.
            for (qsizetype pos = 0; pos < b.size(); pos += 1 << 20)
                f.write(b.constData() + pos, std::min<qsizetype>(1 << 20, b.size() - pos));
            // fsync sees only what has reached the descriptor, so the buffered bytes must be
            // flushed first. commit then puts the finished temporary file in the target's place.
            f.flush();
            fsync(f.handle());
            f.commit();
        }
    }
}
BENCHMARK(BM_WriteSameBytesOnce)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
