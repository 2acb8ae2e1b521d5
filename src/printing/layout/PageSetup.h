#pragma once

#include "storage/Records.h"

#include <QColor>
#include <QFont>
#include <QString>

struct PithbookSettings;

// What a printout looks like: margins, header, footer and body font, as the
// settings keep them; and which details each quotation carries, which the
// program keeps for the run only.

// A font as the settings store it: name, points, colour, four style flags.
struct FontSpec {
    QString name = QStringLiteral("Verdana");
    int size = 10;
    TColor color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    // The font, falling back on the system's sans font when the name is not
    // installed.
    QFont font() const;
    QColor qcolor() const;
    static FontSpec from(const QFont& font, const QColor& color);
    bool operator==(const FontSpec&) const = default;
};

// A stored colour (0x00BBGGRR) as a colour; the system colours, which have
// the high bit set, print black.
QColor ColorFromTColor(TColor value);
TColor TColorFromColor(const QColor& color);

struct HeaderFooter {
    bool showOnPage = true;
    QString text;
    int alignment = 0; // 0 left, 1 centred, 2 right
    FontSpec font;
    bool operator==(const HeaderFooter&) const = default;
};

struct PageSetup {
    static constexpr int MaxMarginMM = 600;

    int leftMarginMM = 20;
    int rightMarginMM = 20;
    int topMarginMM = 20;
    int bottomMarginMM = 20;
    HeaderFooter header{true, QStringLiteral("Pithbook - [CurrentDate]"), 0, {}};
    HeaderFooter footer{true, QStringLiteral("Page: [PageNumber] of [PageCount]"), 1, {}};
    FontSpec body;

    static PageSetup fromSettings(const PithbookSettings& s);
    void toSettings(PithbookSettings& s) const;
    bool operator==(const PageSetup&) const = default;
};

// A margin kept within 0..600 millimetres.
int ClampMargin(int mm);

// The details printed with each quotation ("Details To Print"); every run
// starts with the author's name alone.
struct PrintDetails {
    bool authorName = true;
    bool authorDates = false;
    bool quoteYear = false;
    bool rating = false;
    bool source = false;
    bool operator==(const PrintDetails&) const = default;
};
