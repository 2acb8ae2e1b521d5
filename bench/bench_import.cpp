// Importing a comma-separated file of 100,000 quotations (multi-line texts,
// accented names, 20,000 authors, 50 folders) into an empty database: the
// engine alone, and the engine with the one write of the three files at the
// end. The file is the CSV export of a generated database, so it reads back
// with the export's own mapping.
//
//   bench_import --make FILE DBDIR   writes the file and an empty database,
//                                    for timing pithbook-cli import beside
//                                    sqlite3's .import (bench/import_vs_sqlite.sh)

#include "DatabaseGenerator.h"
#include "storage/DatabaseDir.h"
#include "storage/QuoteExport.h"
#include "storage/QuoteImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace
{

QByteArray makeCsv()
{
    GeneratorOptions o;
    o.quotes = 100000;
    o.authors = 20000;
    o.folders = 50;
    Database db;
    GenerateDatabase(db, o);
    QByteArray csv;
    QuoteExport::writeCsv(db, -1, false, [&csv](const QByteArray& b) {
        csv += b;
        return true;
    });
    return csv;
}

const QByteArray& csv()
{
    static const QByteArray bytes = makeCsv();
    return bytes;
}

ImportOptions exportMapping()
{
    ImportOptions o;
    using namespace ImportField;
    o.fieldOfColumn = {Text, Author, Folder, Source, Year};
    o.targetFolderId = 101;
    o.now = 45000;
    return o;
}

void BM_ImportEngine(benchmark::State& state)
{
    for (auto _ : state) {
        Database db;
        db.buildDefaultTree();
        const ImportReport r = ImportQuotes(db, csv(), TextEncoding::Auto, exportMapping());
        if (r.imported != 100000)
            state.SkipWithError("not every line was imported");
    }
    state.counters["lines"] = 100000;
    state.counters["MB"] = double(csv().size()) / (1 << 20);
}

void BM_ImportAndWrite(benchmark::State& state)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("pithbook-bench/Import"));
    QDir().mkpath(dir);
    for (auto _ : state) {
        Database db;
        db.buildDefaultTree();
        ImportQuotes(db, csv(), TextEncoding::Auto, exportMapping());
        if (!WriteDatabaseFiles(dir, db).ok())
            state.SkipWithError("write failed");
    }
}

BENCHMARK(BM_ImportEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportAndWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::WriteOnly) || f.write(csv()) != csv().size())
            return 1;
        Database db;
        db.buildDefaultTree();
        QDir().mkpath(QString::fromLocal8Bit(argv[3]));
        return WriteDatabaseFiles(QString::fromLocal8Bit(argv[3]), db).ok() ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
