// Printing benchmarks on a generated folder of 10,000 quotations: making the
// print document, laying it out into pages, drawing every page into a PDF.
// The floor they are measured against: the same texts laid out line by line
// with QTextLayout alone at the same width, with no document around them.

#include "DatabaseGenerator.h"
#include "printing/layout/PrintDocument.h"
#include "storage/StoredText.h"

#include <QBuffer>
#include <QImage>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

namespace
{

// The rows refer to quotations by their index in db, so db must not change once they are made.
// Each row carries the same author name, so no author is looked up for them.
struct Fixture {
    Database db;
    std::vector<PrintRow> rows;

    Fixture()
    {
        GeneratorOptions options;
        options.quotes = 10000;
        options.authors = 2000;
        // A count of 1 adds no folder to the default tree, so every quotation is filed in folder
        // 101.
        options.folders = 1;
        GenerateDatabase(db, options);
        for (int i = 0; i < int(db.quotes.size()); ++i)
            if (db.quotes[std::size_t(i)].isLive())
                rows.push_back({i, QStringLiteral("Author")});
    }
};

// Built at the first call, which each benchmark makes before its loop, so generating the data is
// not timed.
const Fixture& fixture()
{
    static const Fixture f;
    return f;
}

const PageVariableValues kValues{QStringLiteral("15/03/24"), QStringLiteral("09:05:03"),
                                 QStringLiteral("2.1.0")};

void BM_BuildPrintDocument(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        PrintDocument doc(PageSetup{}, kValues);
        // The same details are used in all three document benchmarks, so their figures describe
        // the same document.
        doc.addQuotations(f.db, f.rows, PrintDetails{true, false, true, true, true});
        benchmark::DoNotOptimize(doc.quotationCount());
    }
    state.counters["quotations"] = double(f.rows.size());
}
BENCHMARK(BM_BuildPrintDocument)->Unit(benchmark::kMillisecond);

void BM_Paginate(benchmark::State& state)
{
    const Fixture& f = fixture();
    int pages = 0;
    for (auto _ : state) {
        // Each round paginates a new document, and the time to build it is left out.
        state.PauseTiming();
        PrintDocument doc(PageSetup{}, kValues);
        doc.addQuotations(f.db, f.rows, PrintDetails{true, false, true, true, true});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Declared after the buffer so that it is destroyed first, while the device it writes to
        // still exists.
        QPdfWriter writer(&buffer);
        state.ResumeTiming();
        pages = doc.paginate(&writer);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Paginate)->Unit(benchmark::kMillisecond)->Iterations(3);

// The document is built once, before the loop; the time covers pagination, drawing and finishing
// the PDF.
void BM_WriteAllPagesAsPdf(benchmark::State& state)
{
    const Fixture& f = fixture();
    PrintDocument doc(PageSetup{}, kValues);
    doc.addQuotations(f.db, f.rows, PrintDetails{true, false, true, true, true});
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        const int pages = doc.paginate(&writer);
        QPainter painter(&writer);
        for (int p = 1; p <= pages; ++p) {
            // The painter starts on the writer's first page, so a new page is needed only from the
            // second on; asking for one earlier would leave a blank page in front.
            if (p > 1)
                writer.newPage();
            doc.drawPage(painter, p);
        }
        // Ending the painter completes the PDF, so the buffer has its full size only after this.
        painter.end();
        bytes = buffer.size();
    }
    state.counters["pages"] = doc.pageCount();
    state.counters["MB"] = double(bytes) / 1048576.0;
}
BENCHMARK(BM_WriteAllPagesAsPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: the quotations' texts broken into lines of the print area's
// width by QTextLayout alone.
void BM_FloorTextLayoutAlone(benchmark::State& state)
{
    const Fixture& f = fixture();
    QStringList texts;
    for (const PrintRow& r : f.rows)
        texts << StoredText::decode(f.db.quotes[std::size_t(r.QuoteIndex)].Text);
    // Measured in points with design metrics, as the document is.
    QImage device(1, 1, QImage::Format_RGB32);
    // 72 / 0.0254 rounds to 2835 dots per metre, that is 72 to the inch, which makes one pixel one
    // point.
    device.setDotsPerMeterX(qRound(72 / 0.0254));
    device.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFont font(PageSetup{}.body.font(), &device);
    QTextOption option;
    option.setUseDesignMetrics(true);
    // 170 mm come to about 481.9 points.
    const qreal width = (210 - 40) / 25.4 * 72; // points, as the document is laid out
    for (auto _ : state) {
        qreal height = 0;
        for (const QString& t : texts) {
            QTextLayout layout(t, font, &device);
            layout.setTextOption(option);
            layout.beginLayout();
            // createLine returns an invalid line once the text is used up. The width has to be set
            // on each line before the next is created, because it decides where that one starts.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                height += line.height();
            }
            layout.endLayout();
        }
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_FloorTextLayoutAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken its own flags out of argv, so whatever is left is unknown and ends the
    // run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
