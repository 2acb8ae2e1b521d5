#include "Program.h"

#include "MainWindow.h"
#include "SplashWindow.h"
#include "session/BuildInfo.h"
#include "session/Settings.h"
#include "session/SingleInstance.h"
#include "storage/DatabaseDir.h"
#include "ui/MessageDialog.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStorageInfo>
#include <QTextStream>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace
{

const char kUsage[] =
    "Usage: pithbook [-nosplash] [--data-dir DIR]\n"
    "\n"
    "  -nosplash        start without the splash picture\n"
    "  --data-dir DIR   keep the databases in DIR instead of the usual data folder\n"
    "  --help           show this help\n"
    "  --version        show the version\n";

} // namespace

CommandLine ParseCommandLine(const QStringList& args)
{
    CommandLine c;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("-nosplash")) // exact and case-sensitive, in any position
            c.noSplash = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            c.help = true;
        else if (a == QLatin1String("--version"))
            c.version = true;
        else if (a == QLatin1String("--data-dir")) {
            if (i + 1 < args.size())
                c.dataDir = args[++i];
            else
                c.error = QStringLiteral("--data-dir needs a directory");
        } else if (a.startsWith(QLatin1String("--data-dir=")))
            c.dataDir = a.mid(11);
        // Anything else is ignored, as the desktop may pass its own arguments.
    }
    return c;
}

namespace
{

// The data location is on a file system that cannot be written.
bool onReadOnlyFileSystem(const QString& dir)
{
    QString existing = dir;
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).path() == existing ? QString() : QFileInfo(existing).path();
    return !existing.isEmpty() && QStorageInfo(existing).isReadOnly();
}

#ifdef Q_OS_UNIX
// SIGTERM and SIGINT may come at any moment of the start, before there is an
// event loop or a window to close: the handler only notes them, and wakes
// whatever is waiting through a socket pair.
std::atomic<bool> g_quitSignalled{false};
int g_signalPipe[2] = {-1, -1};
void onQuitSignal(int)
{
    g_quitSignalled.store(true);
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[0], &c, 1);
}

void catchQuitSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
        return;
    struct sigaction sa = {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// Empties the socket pair; true when a signal had come through it.
bool drainQuitSignals()
{
    char buffer[64];
    bool any = false;
    while (::read(g_signalPipe[1], buffer, sizeof buffer) > 0)
        any = true;
    return any;
}

bool quitSignalled()
{
    return g_quitSignalled.load();
}

// Runs `onQuit` in the event loop (or any loop that handles events) for each
// batch of signals.
void watchQuitSignals(QObject* owner, std::function<void()> onQuit)
{
    if (g_signalPipe[1] < 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [onQuit = std::move(onQuit)] {
        if (drainQuitSignals())
            onQuit();
    });
}
#else
void catchQuitSignals() {}
bool drainQuitSignals()
{
    return false;
}
bool quitSignalled()
{
    return false;
}
void watchQuitSignals(QObject*, std::function<void()>) {}
#endif

// For measuring: with PITHBOOK_REPORT_STALLS=MS set, each time the event
// loop went more than MS milliseconds without turning (the window could not
// repaint or take a key) is told on the terminal.
void reportStalls(QObject* owner)
{
    bool given = false;
    const int limit = qEnvironmentVariableIntValue("PITHBOOK_REPORT_STALLS", &given);
    if (!given || limit <= 0)
        return;
    auto* tick = new QTimer(owner);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(tick, &QTimer::timeout, owner, [since, limit] {
        if (const qint64 gap = since->restart(); gap > limit)
            QTextStream(stderr) << "pithbook: the event loop stood still for " << gap << " ms"
                                << Qt::endl;
    });
    tick->start(5);
}

} // namespace

QString SettleDataDir(const QString& programDir, const QString& overrideDir)
{
    const QString dataDir = DataDir(programDir, overrideDir);
    const QString beside =
        overrideDir.isEmpty() ? UnclaimedDataBesideProgram(programDir) : QString();
    if (beside.isEmpty() || quitSignalled())
        return dataDir;
    const int answer = MessageChoice(
        Confirmation,
        QCoreApplication::translate(
            "Program",
            "Databases were found beside the program, in %1.\n\nMove them to %2, where "
            "updating or removing the program leaves them alone? Keep them here only for a "
            "portable copy.")
            .arg(QDir::toNativeSeparators(beside), QDir::toNativeSeparators(dataDir)),
        QString(), QCoreApplication::translate("Program", "&Later"),
        QCoreApplication::translate("Program", "&Keep here"),
        QCoreApplication::translate("Program", "&Move"));
    if (answer == MrYes) {
        const DataMove moved = MoveDataDir(beside, dataDir);
        if (moved.ok())
            return dataDir;
        MessageOk(
            Warning,
            QCoreApplication::translate("Program", "These were not moved and stay in %1: %2.%3")
                .arg(QDir::toNativeSeparators(beside), moved.leftBehind.join(QStringLiteral(", ")),
                     moved.error.isEmpty() ? QString() : QStringLiteral(" ") + moved.error));
        return dataDir;
    }
    if (answer == MrNo) {
        QFile marker(QDir(programDir).filePath(QLatin1String(PortableMarker)));
        if (!marker.open(QIODevice::WriteOnly))
            MessageOk(Warning,
                      QCoreApplication::translate(
                          "Program", "Pithbook cannot mark its folder for portable use: %1. The "
                                     "question comes again at the next start.")
                          .arg(marker.errorString()));
    }
    return beside; // this time where they are
}

int RunPithbook(int argc, char** argv)
{
    catchQuitSignals(); // first of all, so that no moment of the start is left unguarded
    // Help and version are answered before any window system is touched, so
    // that they work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cmd = ParseCommandLine(arguments);
    if (cmd.help || !cmd.error.isEmpty()) {
        if (!cmd.error.isEmpty())
            QTextStream(stderr) << "pithbook: " << cmd.error << "\n\n" << kUsage;
        else
            QTextStream(stdout) << kUsage;
        return cmd.error.isEmpty() ? 0 : 2;
    }
    if (cmd.version) {
        QTextStream(stdout) << "pithbook " << PITHBOOK_VERSION << "\n";
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pithbook"));
    // The name of the installed .desktop file, so that desktops group the windows under it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.pithbook.Pithbook"));
    QApplication::setApplicationVersion(QStringLiteral(PITHBOOK_VERSION));
    QApplication::setQuitOnLastWindowClosed(false); // the tray may hold the program
    InstallTranslations(app); // the desktop's language, where there is a translation

    // SIGTERM and SIGINT end the program the orderly way whenever they come:
    // before the main window exists nothing needs saving and the start simply
    // stops; once it exists it is closed as by the user, saves included.
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<MainWindow> window;
    bool windowStarted = false;
    bool windowClosed = false;
    auto endOnQuit = [&] {
        if (splash)
            splash->cancelWait();
        if (!windowStarted) {
            // A question asked during the start (a message, a dialog) is
            // answered "cancel"; the start stops at its next step.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            return;
        }
        if (!windowClosed)
            windowClosed = window->close(); // false when a save failed: the window stays
    };
    QObject quitWatch; // declared last, so gone before what endOnQuit reaches
    watchQuitSignals(&quitWatch, endOnQuit);
    reportStalls(&quitWatch);

    SettingsStore store;
    const EntrySettings entry = ReadEntrySettings(store);

    std::optional<SingleInstance> instance;
    if (entry.OnlyAllowOneInstance) {
        const QString key = qEnvironmentVariableIsSet("PITHBOOK_INSTANCE_KEY")
                                ? qEnvironmentVariable("PITHBOOK_INSTANCE_KEY")
                                : SingleInstance::defaultKey();
        instance.emplace(key);
        if (!instance->claim()) {
            instance->askFirstToComeForward();
            return 0; // the running copy comes to the front; nothing is shown here
        }
    }

    if (quitSignalled())
        return 0;
    // Told on the terminal too, for a start from one (or from a script).
    const auto cannotStart = [](const QString& text) {
        if (!quitSignalled()) {
            QTextStream(stderr) << "pithbook: " << text << Qt::endl;
            MessageOk(Error, text, QString());
        }
        return 1;
    };
    const QString dataDir = SettleDataDir(QCoreApplication::applicationDirPath(), cmd.dataDir);
    if (onReadOnlyFileSystem(dataDir))
        return cannotStart(QCoreApplication::translate(
            "Program", "Pithbook cannot be run directly from a read-only drive."));
    if (!QDir().mkpath(dataDir))
        return cannotStart(
            QCoreApplication::translate("Program", "Pithbook cannot make its data folder %1.")
                .arg(QDir::toNativeSeparators(dataDir)));

    if (entry.ShowSplash && !cmd.noSplash && !quitSignalled())
        splash = std::make_unique<SplashWindow>();
    if (quitSignalled())
        return 0;

    MainWindowOptions options;
    options.dataDir = dataDir;
    // Started at log-in, the program keeps to the data folder it was given.
    if (!cmd.dataDir.isEmpty())
        options.autostartArguments = {QStringLiteral("--data-dir"),
                                      QFileInfo(dataDir).absoluteFilePath()};
    options.store = &store;
    // The window comes up once the splash has had its time, while a large
    // database is still being read; the reading's progress shows over it.
    const auto showWindow = [&] {
        if (splash)
            splash->finish();
        splash.reset();
        if (!window->startsHidden() && !window->isVisible() && !quitSignalled() && !windowClosed) {
            window->show();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    };
    options.whileStartOpens = [&] {
        if (!splash || splash->hasBeenUpLongEnough())
            showWindow();
    };
    window = std::make_unique<MainWindow>(options);
    window->startSettings();
    if (!splash)
        showWindow();
    if (!window->openStartDatabase())
        return 0; // the database is in use elsewhere and the user chose no other
    windowStarted = true;
    if (quitSignalled()) {
        // It came while the window was being built; the notifier must not
        // close it a second time.
        drainQuitSignals();
        endOnQuit();
    }
    if (instance)
        QObject::connect(&*instance, &SingleInstance::comeForwardRequested, window.get(),
                         &MainWindow::comeForward);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, window.get(),
                     [&window](QSessionManager&) { window->saveForSessionEnd(); });

    showWindow();
    if (windowClosed)
        return 0;
    return app.exec();
}
