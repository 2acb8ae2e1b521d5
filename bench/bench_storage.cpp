// Storage benchmarks on a generated database of 100,000 quotations, 20,000
// authors and 1,000 folders. Each operation is paired with its baseline
// (reading or writing the same bytes, grep over the same texts) so the ratio
// can be read off one run.

#include "DatabaseGenerator.h"
#include "storage/DatabaseDir.h"
#include "storage/TextSearch.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{

QString benchDir()
{
    return QDir::temp().filePath(QStringLiteral("pithbook-bench/Big"));
}

const QString& databaseDir()
{
    static const QString dir = EnsureGeneratedDatabase(benchDir());
    return dir;
}

const Database& loadedDatabase()
{
    static Database db;
    static const bool loaded = (ReadDatabaseFiles(databaseDir(), db), true);
    (void)loaded;
    return db;
}

// ---- load ----------------------------------------------------------------------

void BM_LoadDatabase(benchmark::State& state)
{
    const QString dir = databaseDir();
    for (auto _ : state) {
        Database db;
        const DatabaseLoadReport r = ReadDatabaseFiles(dir, db);
        benchmark::DoNotOptimize(db.quotes.data());
        if (r.anyUnreadable())
            state.SkipWithError("unreadable");
    }
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

void BM_ReadDatabaseBytes(benchmark::State& state)
{
    const QString dir = databaseDir();
    for (auto _ : state) {
        qint64 total = 0;
        for (DbFile f : {DbFile::Folders, DbFile::Quotes, DbFile::Authors}) {
            QFile file(DatabaseFilePath(dir, f));
            file.open(QIODevice::ReadOnly);
            total += file.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadDatabaseBytes)->Unit(benchmark::kMillisecond);

// ---- save ----------------------------------------------------------------------

QString saveDir()
{
    const QString dir = QDir::temp().filePath(QStringLiteral("pithbook-bench/Save"));
    QDir().mkpath(dir);
    return dir;
}

void BM_SaveDatabase(benchmark::State& state)
{
    const Database& db = loadedDatabase();
    const QString dir = saveDir();
    for (auto _ : state)
        if (!WriteDatabaseFiles(dir, db).ok())
            state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

// The same bytes written the same safe way (temporary file, flush, rename),
// in the same 1 MiB pieces.
void BM_WriteDatabaseBytes(benchmark::State& state)
{
    const Database& db = loadedDatabase();
    const QByteArray bytes[] = {SerializeFolders(db.folders), SerializeQuotes(db.quotes),
                                SerializeAuthors(db.authors)};
    const QString dir = saveDir();
    for (auto _ : state) {
        int i = 0;
        for (const QByteArray& b : bytes) {
            QSaveFile f(QDir(dir).filePath(QStringLiteral("raw%1").arg(i++)));
            f.open(QIODevice::WriteOnly);
            for (qsizetype pos = 0; pos < b.size(); pos += 1 << 20)
                f.write(b.constData() + pos, std::min<qsizetype>(1 << 20, b.size() - pos));
            f.commit();
        }
    }
}
BENCHMARK(BM_WriteDatabaseBytes)->Unit(benchmark::kMillisecond);

void BM_SerializeDatabase(benchmark::State& state)
{
    const Database& db = loadedDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SerializeFolders(db.folders).size());
        benchmark::DoNotOptimize(SerializeQuotes(db.quotes).size());
        benchmark::DoNotOptimize(SerializeAuthors(db.authors).size());
    }
}
BENCHMARK(BM_SerializeDatabase)->Unit(benchmark::kMillisecond);

// ---- one folder's list -----------------------------------------------------------

void BM_QuotesOfOneFolder(benchmark::State& state)
{
    const Database& db = loadedDatabase();
    const std::int32_t folder = 150;
    std::vector<int> rows;
    for (auto _ : state) {
        rows.clear();
        for (int i = 0; i < int(db.quotes.size()); ++i)
            if (db.quotes[std::size_t(i)].isLive() && db.quotes[std::size_t(i)].inFolder(folder))
                rows.push_back(i);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_QuotesOfOneFolder)->Unit(benchmark::kMillisecond);

// ---- search ------------------------------------------------------------------------

const char kNeedle[] = "courage and";

void BM_SearchEveryText(benchmark::State& state)
{
    const Database& db = loadedDatabase();
    const FoldedSearch search(kNeedle);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const auto& q : db.quotes)
            hits += search.containedIn(q.Text);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_SearchEveryText)->Unit(benchmark::kMillisecond);

// grep over the same texts, one per line (line breaks inside a text made blanks).
void BM_GrepEveryText(benchmark::State& state)
{
    const QString path = QDir::temp().filePath(QStringLiteral("pithbook-bench/texts.txt"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (const auto& q : loadedDatabase().quotes) {
            QByteArray t = q.Text;
            t.replace('\r', ' ').replace('\n', ' ');
            f.write(t);
            f.write("\n");
        }
    }
    const QByteArray command = "LC_ALL=C grep -c -F -i '" + QByteArray(kNeedle) + "' " +
                               path.toLocal8Bit() + " >" + path.toLocal8Bit() + ".count";
    for (auto _ : state) {
        const int status = std::system(command.constData());
        if (status != 0) // grep finds the text in the generated database
            state.SkipWithError(("grep failed: " + std::to_string(status)).c_str());
    }
}
BENCHMARK(BM_GrepEveryText)->Unit(benchmark::kMillisecond);

// ---- lookups as an import of 100,000 lines uses them ------------------------------

void BM_ImportLookups(benchmark::State& state)
{
    const Database& source = loadedDatabase();
    std::vector<std::pair<QByteArray, QByteArray>> names;
    std::vector<QByteArray> folderNames;
    for (int i = 0; i < 100000; ++i) {
        const auto& a = source.authors[i % source.authors.size()];
        // One line in ten names an author the database does not have yet.
        names.emplace_back(i % 10 ? a.Surname.bytes() : "New author " + QByteArray::number(i),
                           a.FirstName.bytes());
    }
    source.folders.forEachPreOrder(
        [&folderNames](FolderNode* n) { folderNames.push_back(n->data().Name.bytes()); });
    for (auto _ : state) {
        state.PauseTiming();
        Database db;
        ReadDatabaseFiles(databaseDir(), db);
        state.ResumeTiming();
        for (std::size_t i = 0; i < names.size(); ++i) {
            benchmark::DoNotOptimize(db.FindFolderIdByName(folderNames[i % folderNames.size()]));
            if (db.FindAuthorByName(names[i].first, names[i].second) < 0) {
                AuthorRecord a;
                a.AuthorId = db.NewAuthorId();
                a.Surname.assign(names[i].first);
                a.FirstName.assign(names[i].second);
                db.authors.append(a);
            }
        }
    }
}
BENCHMARK(BM_ImportLookups)->Unit(benchmark::kMillisecond);

// One import line at a time, as the import treats it: find the author (one
// line in ten names a new one, which is added), find the folder, and raise
// both quotation counts. Each iteration is a batch of lines; after every
// 20,000 lines the authors and folders are put back as they were loaded, so
// the lists stay at their generated size (20,000 authors, 1,000 folders)
// however many iterations run. per_line is the time of one line.
void BM_ImportLineEdits(benchmark::State& state)
{
    constexpr int LinesPerPass = 20000;
    constexpr int LinesPerBatch = 1000;
    const Database& source = loadedDatabase();
    const QByteArray folderBytes = SerializeFolders(source.folders);

    struct Line {
        QByteArray surname, firstName, folder;
    };
    std::vector<Line> lines;
    std::vector<QByteArray> folderNames;
    source.folders.forEachPreOrder(
        [&folderNames](FolderNode* n) { folderNames.push_back(n->data().Name.bytes()); });
    for (int i = 0; i < LinesPerPass; ++i) {
        // Spread over the whole list rather than walking it in order.
        const auto& a = source.authors[int((std::int64_t(i) * 7919) % source.authors.size())];
        Line line;
        line.surname = i % 10 ? a.Surname.bytes() : "New author " + QByteArray::number(i);
        line.firstName = a.FirstName.bytes();
        line.folder = folderNames[(std::size_t(i) * 31) % folderNames.size()];
        lines.push_back(std::move(line));
    }

    Database db;
    const auto reset = [&] {
        db.clear();
        db.authors = source.authors;
        ParseFolders(folderBytes, db.folders, db.NextFolderId);
        // Build both indexes outside the timed part.
        benchmark::DoNotOptimize(db.FindAuthorById(0));
        benchmark::DoNotOptimize(db.FindFolderNode(0));
    };
    reset();

    std::size_t next = 0;
    std::int64_t added = 0;
    for (auto _ : state) {
        if (next == lines.size()) {
            state.PauseTiming();
            reset();
            next = 0;
            state.ResumeTiming();
        }
        for (int k = 0; k < LinesPerBatch; ++k, ++next) {
            const Line& line = lines[next];
            int author = db.FindAuthorByName(line.surname, line.firstName);
            if (author < 0) {
                AuthorRecord a;
                a.AuthorId = db.NewAuthorId();
                a.Surname.assign(line.surname);
                a.FirstName.assign(line.firstName);
                author = db.authors.append(a);
                ++added;
            }
            db.authors.edit(author).QuoteCount += 1;
            const std::int32_t folderId = db.FindFolderIdByName(line.folder);
            if (FolderNode* node = db.FindFolderNode(folderId))
                db.folders.edit(node).QuoteCount += 1;
        }
    }
    const double linesDone = double(state.iterations()) * LinesPerBatch;
    state.counters["per_line"] =
        benchmark::Counter(linesDone, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["added"] = double(added) / linesDone;
}
BENCHMARK(BM_ImportLineEdits)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
