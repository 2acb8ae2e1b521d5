#include "Program.h"

#include "BuildInfo.h"
#include "MainWindow.h"
#include "MessageDialog.h"
#include "SplashWindow.h"
#include "app/core/Settings.h"
#include "app/core/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStorageInfo>
#include <QTextStream>

#include <csignal>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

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

namespace {

// The data location is on a file system that cannot be written.
bool onReadOnlyFileSystem(const QString& dir)
{
    QString existing = dir;
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).path() == existing ? QString() : QFileInfo(existing).path();
    return !existing.isEmpty() && QStorageInfo(existing).isReadOnly();
}

#ifdef Q_OS_UNIX
int g_signalPipe[2] = {-1, -1};
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[0], &c, 1);
}

// SIGTERM and SIGINT close the window the orderly way, saves included.
void closeOnSignals(QWidget* window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalPipe[1], &c, 1);
        window->close();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}
#else
void closeOnSignals(QWidget*) {}
#endif

} // namespace

int RunPithbook(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pithbook"));
    QApplication::setApplicationVersion(QStringLiteral(PITHBOOK_VERSION));
    QApplication::setQuitOnLastWindowClosed(false); // the tray may hold the program

    const CommandLine cmd = ParseCommandLine(app.arguments());
    QTextStream out(stdout);
    if (cmd.help || !cmd.error.isEmpty()) {
        if (!cmd.error.isEmpty())
            QTextStream(stderr) << "pithbook: " << cmd.error << "\n\n" << kUsage;
        else
            out << kUsage;
        return cmd.error.isEmpty() ? 0 : 2;
    }
    if (cmd.version) {
        out << "pithbook " << PITHBOOK_VERSION << "\n";
        return 0;
    }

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

    const QString dataDir = DataDir(QCoreApplication::applicationDirPath(), cmd.dataDir);
    if (onReadOnlyFileSystem(dataDir)) {
        MessageOk(Error, QStringLiteral("Pithbook cannot be run directly from a read-only drive."), QString());
        return 1;
    }
    if (!QDir().mkpath(dataDir)) {
        MessageOk(Error, QStringLiteral("Pithbook cannot make its data folder %1.").arg(QDir::toNativeSeparators(dataDir)),
                  QString());
        return 1;
    }

    std::unique_ptr<TSplash> splash;
    if (entry.ShowSplash && !cmd.noSplash)
        splash = std::make_unique<TSplash>();

    MainWindowOptions options;
    options.dataDir = dataDir;
    options.store = &store;
    TMain window(options);
    if (!window.start())
        return 0; // the database is in use elsewhere and the user chose no other
    if (instance)
        QObject::connect(&*instance, &SingleInstance::comeForwardRequested, &window, &TMain::comeForward);
    closeOnSignals(&window);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.saveForSessionEnd(); });

    if (splash)
        splash->finish();
    splash.reset();
    if (!window.startsHidden())
        window.show();
    return app.exec();
}
