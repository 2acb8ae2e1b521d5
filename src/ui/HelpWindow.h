#pragma once

#include <QMainWindow>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

class QAction;

// The help pages are compiled into the program's resources under :/help.
// A topic is a page path below it, written with backslashes or slashes
// ("Using Pithbook\Getting Started.htm"); a full reference is
// HelpFile() + "::/" + topic.
QString HelpFile();
QString HelpReference(const QString& topic);
// The topic of a full reference (what follows "::/"); a bare topic is
// returned as it is.
QString HelpTopicOfReference(const QString& reference);
// The resource URL of a topic: "A\B.htm" -> qrc:/help/A/B.htm.
QUrl HelpTopicUrl(const QString& topic);

// Opens the help window on a topic (reusing the one window); always true.
bool ShowHelpTopic(const QString& topic);
// The same for a full reference; an empty reference shows nothing.
bool ShowHelpReference(const QString& reference);
// Closes and releases the help window, if one is open; called at shutdown.
void CloseHelpWindows();

// Shows help pages from the resources; a page that does not exist becomes a
// short "page not found" page naming the topic.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit THelpBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    // Web and mail links leave the help for the system's handler.
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
};

class HelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The open help window, or nullptr.
    static HelpWindow* instance();
    // Creates the window when needed, shows it on the topic and raises it.
    static HelpWindow* showTopic(const QString& topic);

    void openTopic(const QString& topic);
    THelpBrowser* browser() const { return browser_; }

private:
    HelpWindow();
    void keepAboveModalWindow();

    THelpBrowser* browser_ = nullptr;
    QAction* actBack_ = nullptr;
    QAction* actForward_ = nullptr;
};
