/*
 * Runs a small dialog that shows one quotation at a time and fetches the next from the callback
 * held in m_pick. The constructor only builds the controls, so a caller has to use showQuote or
 * anotherQuote to fill them. The button, the menu entry and F12 all lead to anotherQuote, which
 * unifies the line breaks and passes the result to showQuote. That method fills the controls and
 * keeps the text in m_text, from which fullQuote builds the clipboard string. The window's place
 * is restored at the end of construction and remembered in done.
 */
#include "RandomQuoteForm.h"

#include "session/Settings.h"
#include "ui/HelpWindow.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace
{
// Shared by the read and write callbacks below, so that both stay on the same settings key.
QString subkey()
{
    return QString::fromLatin1(SettingsKeys::RandQuoteForm);
}
} // namespace

RandomQuoteWindow::RandomQuoteWindow(std::function<RandomQuote()> pick, SettingsStore* store,
                             QWidget* parent)
    : QDialog(parent), m_pick(std::move(pick))
{
    setObjectName(QStringLiteral("TfRandomQuote"));
    setWindowTitle(tr("Ovix - Pithbook / Random Quote"));
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(359, 236);

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgRandom"));
    picture->setPixmap(
        QIcon(QStringLiteral(":/share/icons/actions/random-quote.svg")).pixmap(32, 32));
    picture->setFixedSize(36, 36);
    head->addWidget(picture, 0, Qt::AlignTop);
    auto* boxes = new QFormLayout;
    m_author = new QLineEdit(this);
    m_author->setObjectName(QStringLiteral("edQName"));
    m_author->setReadOnly(true);
    m_source = new QLineEdit(this);
    m_source->setObjectName(QStringLiteral("RzMultiEdit4"));
    m_source->setReadOnly(true);
    Theme::markFieldFrame(m_author);
    Theme::markFieldFrame(m_source);
    boxes->addRow(tr("Author"), m_author);
    boxes->addRow(tr("Source"), m_source);
    head->addLayout(boxes, 1);
    top->addLayout(head);

    m_rve = new QTextBrowser(this);
    m_rve->setObjectName(QStringLiteral("rve"));
    m_rve->setReadOnly(true);
    // Activating a link must not make the browser load another page over the quotation.
    m_rve->setOpenLinks(false);
    // White with black text in the blue theme, the desktop's list colours in
    // the standard one (the window lives for one command).
    const Theme::Colours colours = Theme::colours(Theme::current(), QApplication::palette());
    // showQuote reads its text colour back from this palette, so the palette is set before a
    // quotation can be shown.
    QPalette pal = m_rve->palette();
    pal.setColor(QPalette::Base, colours.listBackground);
    pal.setColor(QPalette::Text, colours.listText);
    m_rve->setPalette(pal);
    top->addWidget(WithRangeBar(m_rve, nullptr, this), 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("menuRandomQuote"));
    m_menu->addAction(tr("Get Another Quote"), this, &RandomQuoteWindow::anotherQuote);
    m_menu->addSeparator();
    m_menu->addAction(tr("Select all"), this, [this] {
        m_rve->selectAll();
        m_rve->viewport()->update();
    });
    m_menu->addAction(tr("Copy selected text"), m_rve, &QTextBrowser::copy);
    m_menu->addAction(tr("Copy full quote (includes author)"), this,
                      [this] { QApplication::clipboard()->setText(fullQuote()); });
    m_menu->addSeparator();
    // Has no handler: choosing it just closes the menu.
    m_menu->addAction(tr("Cancel"));
    // Replaces the browser's built-in menu. For a scroll area the position arrives in viewport
    // coordinates, hence the mapping through viewport().
    m_rve->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_rve, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(m_rve->viewport()->mapToGlobal(pos)); });

    auto* bottom = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("bHelp"));
    help->setToolTip(tr("Help"));
    help->setFixedWidth(32);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter away from Close.
    help->setAutoDefault(false);
    auto* another = new QPushButton(tr("&Another quote"), this);
    another->setObjectName(QStringLiteral("MMButton1"));
    another->setAutoDefault(false);
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("MMButton2"));
    close->setDefault(true); // Enter closes
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(another);
    bottom->addWidget(close);
    top->addLayout(bottom);
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QStringLiteral("Introduction/Intoduction.htm")); });
    connect(another, &QPushButton::clicked, this, &RandomQuoteWindow::anotherQuote);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close->setFocus();

    // Without a store the place callbacks stay unset. The lambdas hold the bare pointer and belong
    // to a member still used in done, so the store must outlive the window. Restoring comes after
    // the resize above, so that a remembered size can replace the initial one.
    if (store) {
        m_place.read = [store](const QString& name) {
            return store->readSubkeyInt(subkey(), name);
        };
        m_place.write = [store](const QString& name, int v) {
            store->writeSubkeyInt(subkey(), name, v);
        };
        m_place.restore(this);
    }
}

void RandomQuoteWindow::showQuote(const RandomQuote& quote)
{
    // Kept as received, line breaks included; only the local copy further down is changed for
    // display.
    m_text = quote.text;
    m_author->setText(quote.author);
    m_source->setText(quote.source);
    m_rve->clear();
    QTextCursor cursor(m_rve->document());
    QTextCharFormat normal;
    normal.setFontFamilies({QStringLiteral("Verdana")});
    normal.setForeground(m_rve->palette().color(QPalette::Text));
    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignLeft);
    QString text = quote.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The cleared document already holds one empty block, which the first line reuses; inserting a
    // block for it would leave a blank paragraph on top. "a\r\nb" gives two paragraphs, and an
    // empty text still runs the loop once.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0)
            cursor.setBlockFormat(paragraph);
        else
            cursor.insertBlock(paragraph, normal);
        cursor.insertText(lines[i], normal);
    }
    // Back to the top, so that a long quotation shows its beginning.
    m_rve->moveCursor(QTextCursor::Start);
}

// Does nothing without a callback. Breaks are first reduced to a bare LF and only then expanded:
// "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc". Expanding at once would turn an existing
// CR LF into CR CR LF.
void RandomQuoteWindow::anotherQuote()
{
    if (!m_pick)
        return;
    RandomQuote q = m_pick();
    // Every line break becomes CR LF, as the clipboard copy keeps it.
    q.text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'))
        .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    showQuote(q);
}

// Puts the text in double quotes, then a dash and the author as shown in the box, as in "Some
// words" - Name. The source is left out.
QString RandomQuoteWindow::fullQuote() const
{
    return QLatin1Char('"') + m_text + QStringLiteral("\" - ") + m_author->text();
}

void RandomQuoteWindow::keyPressEvent(QKeyEvent* event)
{
    // Taken here so that the base class does not see the press; keyReleaseEvent does the drawing.
    if (event->key() == Qt::Key_F12) {
        event->accept(); // acted on when released
        return;
    }
    QDialog::keyPressEvent(event);
}

void RandomQuoteWindow::keyReleaseEvent(QKeyEvent* event)
{
    // Holding the key sends repeated releases on some platforms; skipping those gives one new
    // quotation per real key stroke.
    if (event->key() == Qt::Key_F12 && !event->isAutoRepeat()) {
        anotherQuote();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void RandomQuoteWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activateWindow();
    // Looks Close up by the object name set in the constructor. The two names must stay equal,
    // since findChild returns null when nothing matches.
    findChild<QPushButton*>(QStringLiteral("MMButton2"))->setFocus();
}

// Closing through accept or reject ends up here, so the place is taken while the window still has
// its final geometry.
void RandomQuoteWindow::done(int result)
{
    m_place.remember(this);
    QDialog::done(result);
}
