// The advanced search and its command-line form on a generated database of
// 100,000 quotations (1,000 folders), each beside grep over the same bytes in
// the same run: grep -c -F -i over the texts (one a line) for the search
// itself, over the quotes file for the whole pithbook-cli process.

#include "DatabaseGenerator.h"
#include "storage/DatabaseDir.h"
#include "storage/DuplicateFinder.h"
#include "storage/QuoteSearch.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace
{

// Found in about 1% of the generated quotations.
const char kNeedle[] = "courage and";

QString dirFor(const char* name)
{
    return QDir::temp().filePath(QStringLiteral("pithbook-bench/") + QLatin1String(name));
}

const QString& databaseDir()
{
    static const QString dir = EnsureGeneratedDatabase(dirFor("Big"));
    return dir;
}

Database& loaded(bool tenSlots)
{
    static Database plain, ten;
    static bool plainLoaded = false, tenLoaded = false;
    Database& db = tenSlots ? ten : plain;
    bool& done = tenSlots ? tenLoaded : plainLoaded;
    if (!done) {
        ReadDatabaseFiles(databaseDir(), db);
        if (tenSlots) {
            // Every quotation filed in ten folders.
            std::vector<std::int32_t> ids;
            db.folders.forEachPreOrder([&ids](FolderNode* n) {
                if (n->data().FolderId > 0)
                    ids.push_back(n->data().FolderId);
            });
            std::mt19937 rng(7);
            for (std::size_t i = 0; i < db.quotes.size(); ++i)
                for (auto& slot : db.quotes.edit(i).FolderIds)
                    slot = ids[rng() % ids.size()];
            db.QuotesReplaced();
        }
        done = true;
    }
    return db;
}

void searchAll(benchmark::State& state, bool tenSlots)
{
    const Database& db = loaded(tenSlots);
    SearchQuery q;
    q.text = kNeedle;
    std::size_t hits = 0;
    SearchQuotes(db, q); // the folder index is built once per database, at its first use
    for (auto _ : state) {
        hits = SearchQuotes(db, q).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

void BM_SearchAllFolders(benchmark::State& state)
{
    searchAll(state, false);
}
BENCHMARK(BM_SearchAllFolders)->Unit(benchmark::kMillisecond);

// Duplicate quotations among all of a database held in memory, as the
// window looks for them: the same once folded (100) and nearly the same
// (80). PITHBOOK_BENCH_DB names another database to look in.
void BM_FindDuplicates(benchmark::State& state)
{
    static Database db;
    if (db.quotes.empty())
        ReadDatabaseFiles(qEnvironmentVariable("PITHBOOK_BENCH_DB", databaseDir()), db);
    std::size_t groups = 0;
    for (auto _ : state) {
        groups = FindDuplicateQuotes(db, {int(state.range(0))}).size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = double(groups);
    state.counters["quotations"] = double(db.quotes.size());
}
BENCHMARK(BM_FindDuplicates)->Arg(100)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_SearchAllFoldersTenSlots(benchmark::State& state)
{
    searchAll(state, true);
}
BENCHMARK(BM_SearchAllFoldersTenSlots)->Unit(benchmark::kMillisecond);

// The text test alone, every quotation in list order: what the walk costs on top.
void BM_MatchEveryText(benchmark::State& state)
{
    const Database& db = loaded(false);
    const TextMatcher m(QString::fromLatin1(kNeedle), FoldOptions{}, false);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const auto& q : db.quotes)
            hits += m.matches(q.Text);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_MatchEveryText)->Unit(benchmark::kMillisecond);

// Runs the command with its output going to a file: GNU grep stops at the
// first match when it sees its output is /dev/null, which would measure nothing.
void runOrSkip(benchmark::State& state, QByteArray command)
{
    command += " >'" + dirFor("command-output.txt").toLocal8Bit() + "'";
    for (auto _ : state) {
        const int status = std::system(command.constData());
        if (status != 0)
            state.SkipWithError(("command failed: " + command.toStdString()).c_str());
    }
}

void BM_GrepTexts(benchmark::State& state)
{
    const QString path = dirFor("finding-texts.txt");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (const auto& q : loaded(false).quotes) {
            QByteArray t = q.Text;
            t.replace('\r', ' ').replace('\n', ' ');
            f.write(t + '\n');
        }
    }
    runOrSkip(state,
              "LC_ALL=C grep -c -F -i '" + QByteArray(kNeedle) + "' '" + path.toLocal8Bit() + "'");
}
BENCHMARK(BM_GrepTexts)->Unit(benchmark::kMillisecond);

void BM_CliSearchProcess(benchmark::State& state)
{
    runOrSkip(state, QByteArray(PITHBOOK_CLI) + " search '" + databaseDir().toLocal8Bit() +
                         "' --text '" + kNeedle + "'");
}
BENCHMARK(BM_CliSearchProcess)->Unit(benchmark::kMillisecond);

void BM_GrepQuotesFile(benchmark::State& state)
{
    const QByteArray file = DatabaseFilePath(databaseDir(), DbFile::Quotes).toLocal8Bit();
    runOrSkip(state, "LC_ALL=C grep -c -F -i '" + QByteArray(kNeedle) + "' '" + file + "'");
}
BENCHMARK(BM_GrepQuotesFile)->Unit(benchmark::kMillisecond);

// What the search window waits for on a million quotations (shorter texts,
// to keep the database in memory): the search and its rows.
void BM_SearchMillion(benchmark::State& state)
{
    static Database db;
    static bool made = false;
    if (!made) {
        GeneratorOptions o;
        o.quotes = 1000000;
        o.maxText = 400;
        ReadDatabaseFiles(EnsureGeneratedDatabase(dirFor("Million"), o), db);
        made = true;
    }
    SearchQuery q;
    q.text = kNeedle;
    std::size_t hits = 0;
    SearchQuotes(db, q);
    for (auto _ : state) {
        const std::vector<SearchHit> found = SearchQuotes(db, q);
        std::vector<QByteArray> rows;
        rows.reserve(found.size());
        for (const SearchHit& h : found)
            rows.push_back(SearchExtract(db.quotes[std::size_t(h.quoteIndex)]));
        hits = rows.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
