#pragma once

#include "ui/WindowPlace.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QMenu;
class QTextBrowser;
class SettingsStore;

// A quotation drawn at random: its text, the author name (first name, a
// blank, the surname) and its source. Empty text when nothing can be drawn.
struct RandomQuote {
    QString text;
    QString author;
    QString source;
};

// "Ovix - Pithbook / Random Quote": shows one random quotation and draws
// another on "&Another quote" or F12. Lives for one command; its place and
// size are kept under SettingsKeys::RandQuoteForm.
//
// Controls (object names): "edQName" (Author), "RzMultiEdit4" (Source), the
// text "rve" with its menu "menuRandomQuote", "MMButton1" (Another quote),
// "MMButton2" (Close), "bHelp".
class RandomQuoteWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 255;
    static constexpr int MinimumHeight = 198;

    RandomQuoteWindow(std::function<RandomQuote()> pick, SettingsStore* store,
                  QWidget* parent = nullptr);

    // Shows a quotation: its text as plain paragraphs in Verdana, the author
    // and the source in their boxes.
    void showQuote(const RandomQuote& quote);
    // "&Another quote", "Get Another Quote", F12.
    void anotherQuote();
    // What "Copy full quote (includes author)" puts on the clipboard.
    QString fullQuote() const;
    QString shownText() const { return m_text; }
    QMenu* textMenu() const { return m_menu; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    std::function<RandomQuote()> m_pick;
    WindowPlace m_place;
    QString m_text;
    QLineEdit* m_author = nullptr;
    QLineEdit* m_source = nullptr;
    QTextBrowser* m_rve = nullptr;
    QMenu* m_menu = nullptr;
};
