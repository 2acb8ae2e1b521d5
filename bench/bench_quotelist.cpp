// Quote list benchmarks on a generated database of 100,000 quotations in ten
// folders: listing the folder nearest to 10,000 quotations, sorting that list
// by each column, and the first paint of the list.

#include "DatabaseGenerator.h"
#include "storage/DatabaseFiles.h"
#include "navigator/FolderMoves.h"
#include "quotelist/QuickSearch.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"

#include <QApplication>
#include <QHash>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

struct Fixture {
    Database db;
    std::int32_t folderId = -1;
    int folderSize = 0;

    Fixture()
    {
        GeneratorOptions options;
        options.folders = 20; // about 10,000 quotations a folder
        GenerateDatabase(db, options);
        QHash<std::int32_t, int> counts;
        for (const QuoteRecord& q : db.quotes) {
            if (!q.isLive())
                continue;
            // Each folder once, however many slots name it.
            for (std::size_t s = 0; s < q.FolderIds.size(); ++s) {
                const std::int32_t id = q.FolderIds[s];
                if (id > 0 && std::find(q.FolderIds.begin(), q.FolderIds.begin() + s, id) ==
                                  q.FolderIds.begin() + s)
                    ++counts[id];
            }
        }
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (folderId < 0 || std::abs(it.value() - 10000) < std::abs(folderSize - 10000)) {
                folderId = it.key();
                folderSize = it.value();
            }
    }
};

const Fixture& fixture()
{
    static const Fixture f;
    return f;
}

void BM_BuildQuoteList(benchmark::State& state)
{
    const Fixture& f = fixture();
    QuoteListModel model;
    model.setDatabase(&f.db);
    for (auto _ : state) {
        model.BuildQuoteList(f.folderId, false);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}
BENCHMARK(BM_BuildQuoteList)->Unit(benchmark::kMillisecond);

void BM_SortRows(benchmark::State& state)
{
    const Fixture& f = fixture();
    const int column = int(state.range(0));
    const Qt::SortOrder order = state.range(1) ? Qt::DescendingOrder : Qt::AscendingOrder;
    QuoteListModel model;
    model.setDatabase(&f.db);
    model.BuildQuoteList(f.folderId, false);
    const std::vector<QuoteRowData> listed = model.rows();
    for (auto _ : state) {
        state.PauseTiming();
        model.setRows(listed);
        state.ResumeTiming();
        model.sortRows(column, order);
    }
    state.counters["rows"] = double(model.rowCount());
}
BENCHMARK(BM_SortRows)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 12, 1), {0, 1}})
    ->ArgNames({"column", "desc"})
    ->Unit(benchmark::kMillisecond);

void BM_FirstPaint(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        QuoteListModel model;
        model.setDatabase(&f.db);
        QuoteListView view;
        view.setModel(&model);
        view.resize(1000, 700);
        model.BuildQuoteList(f.folderId, false);
        view.sortList();
        view.focusRow(0);
        const QPixmap shot = view.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

// What focusing a folder costs in the running window: the list already
// exists; it is filled, sorted by the author column, its first row focused
// and the list painted.
void BM_FocusFolder(benchmark::State& state)
{
    const Fixture& f = fixture();
    QuoteListModel model;
    model.setDatabase(&f.db);
    QuoteListView view;
    view.setModel(&model);
    view.resize(1000, 700);
    view.setSortState(QuoteColumn::Owner, Qt::AscendingOrder);
    (void)view.grab();
    for (auto _ : state) {
        model.BuildQuoteList(f.folderId, false);
        view.sortList();
        view.focusRow(0);
        const QPixmap shot = view.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_FocusFolder)->Unit(benchmark::kMillisecond);

// The same list painted again: the cost of the cells alone.
void BM_Repaint(benchmark::State& state)
{
    const Fixture& f = fixture();
    QuoteListModel model;
    model.setDatabase(&f.db);
    QuoteListView view;
    view.setModel(&model);
    view.resize(1000, 700);
    model.BuildQuoteList(f.folderId, false);
    view.focusRow(0);
    (void)view.grab();
    for (auto _ : state) {
        const QPixmap shot = view.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);

// A shown list of every quotation of a 100,000-quotation database, all in
// the list's font but one in a hundred at 14 pt when `mixed`.
struct HundredThousandRows {
    Database& db = database();
    std::vector<QuoteRowData> rows;
    QuoteListModel model;
    QuoteListView view;

    explicit HundredThousandRows(bool mixed)
    {
        for (std::size_t i = 0; i < db.quotes.size() && rows.size() < 100000; ++i) {
            if (!db.quotes[i].isLive())
                continue;
            db.quotes.edit(i).FontSize = mixed && i % 100 == 0 ? 14 : 0;
            rows.push_back({int(i), {}});
        }
        model.setDatabase(&db);
        view.setModel(&model);
        view.resize(1000, 700);
        model.setRows(rows);
        view.focusRow(0);
        (void)view.grab();
    }

    static Database& database()
    {
        static Database db;
        // PITHBOOK_BENCH_DB names a database of another making to list instead.
        if (const QString dir = qEnvironmentVariable("PITHBOOK_BENCH_DB"); db.quotes.empty() && !dir.isEmpty()) {
            if (LoadQuotes(dir, db.quotes).state != FileReport::State::Read)
                qFatal("cannot read the quotations of %s", qPrintable(dir));
            db.QuotesReplaced();
        }
        if (db.quotes.empty()) {
            GeneratorOptions options;
            options.quotes = 100000;
            options.folders = 1;
            GenerateDatabase(db, options);
            for (std::size_t i = 0; i < db.quotes.size(); ++i)
                db.quotes.edit(i).FontName.assign("");
        }
        return db;
    }
};

// End and Home in a list of 100,000 rows, painted after each key: with
// every row in the list's font (mixed 0), and with one row in a hundred in
// a font of its own, which makes rows of two heights (mixed 1).
void BM_EndHome(benchmark::State& state)
{
    HundredThousandRows list(state.range(0) != 0); // range(1): the first End after filling
    QuoteListModel& model = list.model;
    QuoteListView& view = list.view;
    const std::vector<QuoteRowData>& rows = list.rows;
    if (state.range(1)) {
        // The first End of a list just filled: the view lays every row out.
        for (auto _ : state) {
            model.setRows(rows);
            view.focusRow(0);
            view.focusRow(model.rowCount() - 1);
            const QPixmap shot = view.viewport()->grab();
            benchmark::DoNotOptimize(shot.cacheKey());
        }
        state.counters["uniform"] = view.uniformRowHeights();
        return;
    }
    bool atEnd = false;
    for (auto _ : state) {
        atEnd = !atEnd;
        view.focusRow(atEnd ? model.rowCount() - 1 : 0);
        const QPixmap shot = view.viewport()->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    state.counters["rows"] = model.rowCount();
    state.counters["uniform"] = view.uniformRowHeights();
}
// A click on a header of a 100,000-row list: sort both ways in turn, paint.
void BM_HeaderSort(benchmark::State& state)
{
    HundredThousandRows list(false);
    QuoteListView& view = list.view;
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;
        view.setSortState(int(state.range(0)),
                          descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        view.sortList();
        const QPixmap shot = view.viewport()->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_HeaderSort)
    ->Arg(QuoteColumn::Quotation)
    ->Arg(QuoteColumn::Rating)
    ->Unit(benchmark::kMillisecond);

// The quick filter over 100,000 rows, a keystroke at a time: the first
// `range(0)` characters of a word from the middle of a quotation (0: the
// filter emptied, every row back), each followed by a paint of the list.
void BM_QuickFilter(benchmark::State& state)
{
    HundredThousandRows list(false);
    QuoteListModel& model = list.model;
    QuoteListView& view = list.view;
    const QByteArray& sample = list.db.quotes[list.db.quotes.size() / 2].Text;
    const QByteArray word = sample.mid(sample.indexOf(' ') + 1, 6);
    const QString typed = QString::fromLatin1(word.left(int(state.range(0))));
    int shown = 0;
    for (auto _ : state) {
        if (typed.isEmpty()) {
            state.PauseTiming();
            const QuoteRowFilter narrow(QStringLiteral("zz"));
            model.setFilter([&model, narrow](const QuoteRowData& r) {
                return narrow.keeps(model.quoteOf(r), r);
            });
            state.ResumeTiming();
            model.setFilter({});
        } else {
            const QuoteRowFilter filter(typed);
            model.setFilter([&model, filter](const QuoteRowData& r) {
                return filter.keeps(model.quoteOf(r), r);
            });
        }
        if (model.rowCount() > 0)
            view.focusRow(0);
        const QPixmap shot = view.viewport()->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        shown = model.rowCount();
    }
    state.counters["shown"] = shown;
    state.SetLabel(typed.toStdString());
}
BENCHMARK(BM_QuickFilter)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The floor under the filter: one pass of memchr over the texts it
// searches, looking for a byte none holds.
void BM_TextsRead(benchmark::State& state)
{
    HundredThousandRows list(false);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QuoteRowData& r : list.rows) {
            const QuoteRecord* q = list.model.quoteOf(r);
            benchmark::DoNotOptimize(std::memchr(q->Text.data(), 0x7f, std::size_t(q->Text.size())));
            bytes += q->Text.size();
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_TextsRead)->Unit(benchmark::kMillisecond);

// The same word typed a key at a time as the filter box does it: the first
// key filters every row, each further key only the rows left. The time is
// that of one keystroke on average, each followed by a paint.
void BM_QuickFilterTyping(benchmark::State& state)
{
    HundredThousandRows list(false);
    QuoteListModel& model = list.model;
    QuoteListView& view = list.view;
    const QByteArray& sample = list.db.quotes[list.db.quotes.size() / 2].Text;
    const QString word = QString::fromLatin1(sample.mid(sample.indexOf(' ') + 1, 6));
    for (auto _ : state) {
        state.PauseTiming();
        model.setFilter({});
        state.ResumeTiming();
        for (qsizetype n = 1; n <= word.size(); ++n) {
            const QuoteRowFilter filter(word.left(n));
            auto keep = [&model, filter](const QuoteRowData& r) {
                return filter.keeps(model.quoteOf(r), r);
            };
            if (n == 1)
                model.setFilter(keep);
            else
                model.narrowFilter(keep);
            if (model.rowCount() > 0)
                view.focusRow(0);
            const QPixmap shot = view.viewport()->grab();
            benchmark::DoNotOptimize(shot.cacheKey());
        }
    }
    state.counters["keystroke_ms"] = benchmark::Counter(
        double(state.iterations() * word.size()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["shown"] = model.rowCount();
    state.SetLabel(word.toStdString());
}
BENCHMARK(BM_QuickFilterTyping)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_EndHome)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"mixed", "first"})
    ->Unit(benchmark::kMillisecond);

// Five thousand selected rows of a folder of 10,000 dropped on another
// folder: the rows leave the list, the slots and the folder index change.
void BM_DropFiveThousand(benchmark::State& state)
{
    Database db;
    db.buildDefaultTree();
    const std::int32_t other = db.AddFolderNode(db.folders.firstNode(), "Other");
    QuoteListModel model;
    QuoteListView view;
    model.setDatabase(&db);
    view.setModel(&model);
    view.resize(1000, 700);
    for (auto _ : state) {
        state.PauseTiming();
        db.quotes.clear();
        for (int i = 0; i < 10000; ++i) {
            QuoteRecord& q = db.quotes.emplace_back();
            q.FolderIds.fill(-1);
            q.FolderIds[0] = 101;
            q.Text = "A quotation";
        }
        db.QuotesReplaced();
        model.BuildQuoteList(101, false);
        QItemSelection every;
        for (int r = 0; r < model.rowCount(); r += 2)
            every.select(model.index(r, 0), model.index(r, QuoteColumn::Count - 1));
        view.selectionModel()->select(every, QItemSelectionModel::ClearAndSelect);
        view.selectionModel()->setCurrentIndex(model.index(0, 0), QItemSelectionModel::NoUpdate);
        state.ResumeTiming();

        const std::vector<int> moved = view.removeSelectedRows();
        const FolderMoves::CountChanges c = FolderMoves::dropQuotations(db, moved, 101, other);
        benchmark::DoNotOptimize(c.targetRaised);
    }
    state.counters["rows left"] = model.rowCount();
}
BENCHMARK(BM_DropFiveThousand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
