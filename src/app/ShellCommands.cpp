// The commands of the program rather than of the open database: help
// topics and links, About, and the maker's other programs on the Tools menu.

#include "ShellCommands.h"

#include "session/BuildInfo.h"
#include "session/Settings.h"
#include "ui/Ask.h"
#include "ui/HelpWindow.h"
#include "ui/Launch.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace
{
// Help topics are named by folder and page with a backslash between. The places that use these
// names convert them with fromLatin1, so they have to stay within Latin-1.
const char kGettingStarted[] = "Using Pithbook\\Getting Started.htm";
const char kNotInstalledTopic[] = "Application Dialog Messages\\Not in installed locations.htm";
} // namespace

// Builds the entries from what the store holds at the time of the call. Nothing removes earlier
// entries, so a second call on the same menu would add them again.
void AddMakersPrograms(QMenu* tools, const SettingsStore& store)
{
    // The canonical form resolves symbolic links and relative parts, so this program recognises
    // its own entry below even when that names it by another route.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // Other programs of the maker list themselves as subkeys of "Software\Ovix".
    const QString ovix = QStringLiteral("Software\\Ovix");
    // Puts off the separator until an entry has passed the checks, so that a menu without such
    // programs does not end in a bare line.
    bool first = true;
    for (const QString& sub : store.subkeyNames(ovix)) {
        const QString key = ovix + QLatin1Char('\\') + sub;
        const std::optional<QString> executable =
            store.readSubkeyString(key, QStringLiteral("Executable"));
        const std::optional<QString> displayName =
            store.readSubkeyString(key, QStringLiteral("DisplayName"));
        if (!executable || !displayName)
            continue;
        const QFileInfo file(*executable);
        // Existence is tested first because canonicalFilePath() is empty for a missing file. Paths
        // that differ only in case count as the same program.
        if (!file.exists() || file.canonicalFilePath().compare(self, Qt::CaseInsensitive) == 0)
            continue;
        if (first)
            tools->addSeparator();
        first = false;
        QAction* a = tools->addAction(*displayName);
        const QString path = *executable;
        // The file is looked up again at the click, since it may have gone after the menu was
        // built. With the action as context the connection ends with it, so the captured `a` is
        // valid whenever this runs.
        QObject::connect(a, &QAction::triggered, a, [a, path] {
            if (QFileInfo::exists(path))
                RunProgram(path, QString());
            else
                MessageOk(Information,
                          a->text() +
                              QCoreApplication::translate(
                                  "TMain", " is no longer at the installed location: ") +
                              path,
                          HelpReference(QString::fromLatin1(kNotInstalledTopic)));
        });
    }
}

namespace
{

// `window` must not be null: its icon is read here, although a message box could do without a
// parent.
void showAbout(QWidget* window)
{
    QMessageBox box(window);
    box.setWindowTitle(QCoreApplication::translate("TMain", "About Ovix Pithbook"));
    box.setIconPixmap(window->windowIcon().pixmap(64, 64));
    box.setText(QStringLiteral("<h3>Pithbook %1</h3>").arg(QStringLiteral(PITHBOOK_VERSION)));
    // The two-argument arg() fills both places in one pass, so a "%2" inside the first text would
    // stay as it is.
    box.setInformativeText(
        QStringLiteral(
            "Collect, file and find quotations with their authors and sources, in databases of "
            "your own.<br><br>%1<br>Support: %2")
            .arg(QStringLiteral(PITHBOOK_SLOGAN), QStringLiteral(PITHBOOK_SUPPORT_EMAIL)));
    box.setStandardButtons(QMessageBox::Ok);
    Ask::exec(box);
}

} // namespace

// The About handlers keep the bare `window` pointer, so the window has to live as long as they can
// be called.
void WireHelpCommands(CommandMap& c, QWidget* window)
{
    c.handle(Cmd::HelpOnPithbook, [] { ShowHelpTopic(QStringLiteral("Welcome.htm")); });
    c.handle(Cmd::GettingStarted, [] { ShowHelpTopic(QString::fromLatin1(kGettingStarted)); });
    c.handle(Cmd::TrayHelp, [] { ShowHelpTopic(QString::fromLatin1(kGettingStarted)); });
    c.handle(Cmd::OtherProducts, [] { OpenUrlOrMail(QStringLiteral(PITHBOOK_PRODUCTS_URL)); });
    c.handle(Cmd::WebSite, [] { OpenUrlOrMail(QStringLiteral(PITHBOOK_WEBSITE)); });
    c.handle(Cmd::SupportEmail, [] { OpenUrlOrMail(QStringLiteral(PITHBOOK_SUPPORT_EMAIL)); });
    c.handle(Cmd::About, [window] { showAbout(window); });
    c.handle(Cmd::TrayAbout, [window] { showAbout(window); });
}
