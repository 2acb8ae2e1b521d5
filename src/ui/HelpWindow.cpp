/*
 * Shows the built-in help pages, which are compiled in as Qt resources, in a single reusable
 * window. A topic or reference is reduced to a page path, turned into a qrc URL and handed to the
 * browser, which loads the page or builds a substitute for a missing one. Web and mail links leave
 * the browser for the system's programs. The window is created on first use, kept when closed, and
 * deleted by CloseHelpWindows.
 */
#include "HelpWindow.h"

#include "session/BuildInfo.h"
#include "ui/Launch.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QWindow>

namespace
{

const QString kHelpRoot = QStringLiteral("/help/");
const QString kHomeTopic = QStringLiteral("Welcome.htm");
const QString kReferenceSeparator = QStringLiteral("::/");

// Becomes null by itself when the window is destroyed, so the next request for help creates a new
// one instead of using a dangling pointer.
QPointer<HelpWindow> theHelpWindow;

// The page path below the help root of a help URL ("A/B.htm").
QString topicOfUrl(const QUrl& url)
{
    QString path = url.path();
    if (path.startsWith(kHelpRoot))
        path.remove(0, kHelpRoot.size());
    return path;
}

QString notFoundPage(const QString& topic)
{
    // The topic is escaped because it goes into HTML. Both values are passed to one arg call, so a
    // %2 inside the topic is not taken for a placeholder.
    return QCoreApplication::translate("HelpWindow",
                                       "<html><head><title>Page not found</title></head><body>"
                                       "<h2>Page not found</h2>"
                                       "<p>The help page \"%1\" could not be found.</p>"
                                       "<p><a href=\"%2\">Pithbook Help contents</a></p>"
                                       "</body></html>")
        .arg(topic.toHtmlEscaped(), HelpTopicUrl(kHomeTopic).toString(QUrl::FullyEncoded));
}

} // namespace

QString HelpFile()
{
    return QStringLiteral("qrc:/help");
}

QString HelpReference(const QString& topic)
{
    return HelpFile() + kReferenceSeparator + topic;
}

QString HelpTopicOfReference(const QString& reference)
{
    // For qrc:/help::/A/B.htm this yields A/B.htm. Text without the separator is taken to be a
    // topic already.
    const int at = reference.indexOf(kReferenceSeparator);
    return at < 0 ? reference : reference.mid(at + kReferenceSeparator.size());
}

// Accepts loosely written topics: \A\B.htm#top becomes qrc:/help/A/B.htm with the fragment top.
// Leading slashes go because the help root already ends in one.
QUrl HelpTopicUrl(const QString& topic)
{
    QString path = topic.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    QString fragment;
    // The fragment has to be split off here, since setPath would encode the # as part of the file
    // name.
    const int hash = path.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = path.mid(hash + 1);
        path.truncate(hash);
    }
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(kHelpRoot + path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

bool ShowHelpTopic(const QString& topic)
{
    HelpWindow::showTopic(topic);
    return true;
}

bool ShowHelpReference(const QString& reference)
{
    if (reference.trimmed().isEmpty())
        return false;
    return ShowHelpTopic(HelpTopicOfReference(reference));
}

void CloseHelpWindows()
{
    // The window has no parent that would delete it. Deleting a null pointer does nothing, so this
    // may be called when help was never opened.
    delete theHelpWindow.data();
}

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("helpBrowser"));
    setOpenLinks(true);
    // With this off, clicks on web links also go through setSource and so reach doSetSource, which
    // decides where they open.
    setOpenExternalLinks(false);
    // One style sheet for all pages, instead of a copy in each of them.
    QFile css(QStringLiteral(":/help/help.css"));
    if (css.open(QIODevice::ReadOnly))
        document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    // A qrc URL path prefixed with a colon is the resource's file name, so existence can be
    // checked before loading. Only pages get the substitute; missing images and style sheets take
    // the normal route.
    if (type == QTextDocument::HtmlResource && name.scheme() == QLatin1String("qrc") &&
        !QFile::exists(QLatin1Char(':') + name.path()))
        return notFoundPage(topicOfUrl(name));
    QVariant resource = QTextBrowser::loadResource(type, name);
    // Pages name the version through a mark, so they never disagree with the program.
    if (type == QTextDocument::HtmlResource && resource.typeId() == QMetaType::QByteArray) {
        // The mark is replaced in the raw bytes, before the browser decodes and parses the page.
        static const QByteArray mark = QByteArrayLiteral("@PITHBOOK_VERSION@");
        if (QByteArray page = resource.toByteArray(); page.contains(mark))
            return page.replace(mark, QByteArrayLiteral(PITHBOOK_VERSION));
    }
    return resource;
}

void THelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    const QString scheme = name.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        // Returning without calling the base class keeps the current page and the history as they
        // are.
        OpenUrlOrMail(name.toString());
        return;
    }
    QTextBrowser::doSetSource(name, type);
}

HelpWindow* HelpWindow::instance()
{
    return theHelpWindow.data();
}

HelpWindow* HelpWindow::showTopic(const QString& topic)
{
    // A closed window is only hidden, so it is found here again with its history and size.
    if (!theHelpWindow)
        theHelpWindow = new HelpWindow;
    HelpWindow* window = theHelpWindow.data();
    window->openTopic(topic);
    // This comes before showing, so that the window already has the right transient parent when it
    // appears.
    window->keepAboveModalWindow();
    // A plain show would leave a minimized window minimized.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return window;
}

HelpWindow::HelpWindow()
{
    setObjectName(QStringLiteral("THelpWindow"));
    setWindowTitle(tr("Pithbook Help"));
    // Help left open must neither keep the program running nor outlive it.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 560);

    browser_ = new THelpBrowser(this);
    setCentralWidget(browser_);

    QToolBar* bar = addToolBar(tr("Navigation"));
    bar->setObjectName(QStringLiteral("helpToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* st = style();

    actBack_ = bar->addAction(st->standardIcon(QStyle::SP_ArrowBack), tr("&Back"));
    actBack_->setObjectName(QStringLiteral("actBack"));
    actBack_->setShortcut(QKeySequence::Back);
    // There is no history yet; the browser's backwardAvailable signal switches the action from
    // here on.
    actBack_->setEnabled(false);
    connect(actBack_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, actBack_, &QAction::setEnabled);

    actForward_ = bar->addAction(st->standardIcon(QStyle::SP_ArrowForward), tr("&Forward"));
    actForward_->setObjectName(QStringLiteral("actForward"));
    actForward_->setShortcut(QKeySequence::Forward);
    actForward_->setEnabled(false);
    connect(actForward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::forwardAvailable, actForward_, &QAction::setEnabled);

    QAction* home = bar->addAction(st->standardIcon(QStyle::SP_DirHomeIcon), tr("&Home"));
    home->setObjectName(QStringLiteral("actHome"));
    // Home loads the page as a new history entry, so Back still returns to the page left.
    connect(home, &QAction::triggered, this, [this] { openTopic(kHomeTopic); });

    QAction* closeAction =
        bar->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), tr("&Close"));
    closeAction->setObjectName(QStringLiteral("actClose"));
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
}

void HelpWindow::openTopic(const QString& topic)
{
    browser_->setSource(HelpTopicUrl(topic));
}

// A message or dialog that runs modally blocks every other window unless
// that window is its transient child; help asked for from inside one must
// stay usable, so it is tied to the modal window that is up right now.
void HelpWindow::keepAboveModalWindow()
{
    // windowHandle is null until the native window exists, and on the first request the window has
    // not been shown yet.
    createWinId();
    QWindow* modal = nullptr;
    if (QWidget* w = QApplication::activeModalWidget()) {
        w->createWinId();
        modal = w->windowHandle();
    }
    // With no modal window up, modal is null and this clears the tie left by an earlier dialog.
    if (windowHandle() && windowHandle()->transientParent() != modal)
        windowHandle()->setTransientParent(modal);
}
