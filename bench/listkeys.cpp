// Times the quote list of the real window on a database on disk: the first
// End in the folder with the most quotations (the folder focused afresh each
// time), a repeated End and Home, and a click on the Quotation, Author and
// Rating headers, each until the list has painted.
//
//   pithbook-listbench DATA_DIR [ROUNDS]
//
// DATA_DIR holds the database "Default"; it is opened as the window opens
// it, with settings in a temporary directory. Prints one line per round:
// milliseconds of each step.

#include "app/MainWindow.h"
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListView.h"
#include "storage/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace
{

std::int32_t biggestFolder(const Database& db)
{
    QHash<std::int32_t, int> counts;
    for (const QuoteRecord& q : db.quotes)
        if (q.isLive())
            for (std::int32_t id : q.FolderIds)
                if (id > 0)
                    ++counts[id];
    std::int32_t best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (best < 0 || it.value() > counts.value(best))
            best = it.key();
    return best;
}

double timed(QuoteListView* list, const std::function<void()>& step)
{
    QElapsedTimer t;
    t.start();
    step();
    QCoreApplication::processEvents();
    list->viewport()->repaint();
    return double(t.nsecsElapsed()) / 1e6;
}

void clickHeader(QuoteListView* list, int column)
{
    QHeaderView* h = list->header();
    const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: pithbook-listbench DATA_DIR [ROUNDS]\n");
        return 2;
    }
    const int rounds = args.size() > 1 ? args[1].toInt() : 7;
    QTemporaryDir tmp;
    qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toUtf8());
    SettingsStore store(tmp.filePath(QStringLiteral("config/Pithbook.ini")));
    MainWindowOptions options;
    options.dataDir = args[0];
    options.store = &store;
    MainWindow window(options);
    if (!window.start())
        return 1;
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const Database& db = window.session().db();
    FolderNode* big = db.folders.findById(biggestFolder(db));
    FolderNode* root = db.folders.firstNode();
    QuoteListView* list = window.quoteList();
    std::printf("per pixel: %d, folder rows: ", list->verticalScrollMode() == QAbstractItemView::ScrollPerPixel);
    window.navigatorController()->focusFolder(big);
    std::printf("%d\nfirstEnd endHome sortQuotation sortAuthor sortRating\n", list->model()->rowCount());
    for (int r = 0; r < rounds; ++r) {
        window.navigatorController()->focusFolder(root);
        QCoreApplication::processEvents();
        window.navigatorController()->focusFolder(big);
        list->setFocus();
        QCoreApplication::processEvents();
        list->viewport()->repaint();
        const double firstEnd = timed(list, [&] { QTest::keyClick(list, Qt::Key_End); });
        const double endHome = timed(list, [&] {
            QTest::keyClick(list, Qt::Key_Home);
            QTest::keyClick(list, Qt::Key_End);
        }) / 2;
        std::printf("%.1f %.1f", firstEnd, endHome);
        for (int column : {QuoteColumn::Quotation, QuoteColumn::Owner, QuoteColumn::Rating})
            std::printf(" %.1f", timed(list, [&] { clickHeader(list, column); }));
        std::printf("\n");
        std::fflush(stdout);
    }
    window.close();
    return 0;
}
