/*
 * Carries the look of a printout between the flat fields of the settings and the nested PageSetup,
 * and turns stored fonts and colours into Qt's and back. fromSettings and toSettings mirror each
 * other, so a new field has to be added to both or it is lost on the way. Both copy values
 * unchanged; margins are limited by ClampMargin where they are used.
 */
#include "PageSetup.h"

#include "session/Settings.h"

#include <algorithm>

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor ColorFromTColor(TColor value)
{
    if (value < 0)
        return QColor(Qt::black);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Drops the alpha and never gives a negative value, so a system colour that was read as black is
// written back as plain black, 0.
TColor TColorFromColor(const QColor& color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QFont FontSpec::font() const
{
    QFont f(name);
    f.setStyleHint(QFont::SansSerif);
    // Qt refuses a point size of zero or less, so such a stored size becomes 1.
    f.setPointSize(std::max(size, 1));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeout);
    return f;
}

QColor FontSpec::qcolor() const
{
    return ColorFromTColor(color);
}

FontSpec FontSpec::from(const QFont& font, const QColor& color)
{
    FontSpec s;
    s.name = font.family();
    s.size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    s.color = TColorFromColor(color);
    s.bold = font.bold();
    s.italic = font.italic();
    s.underline = font.underline();
    s.strikeout = font.strikeOut();
    return s;
}

// 700 becomes 600 and -5 becomes 0.
int ClampMargin(int mm)
{
    return std::clamp(mm, 0, PageSetup::MaxMarginMM);
}

namespace
{
// The values fill FontSpec by position, so their order must match its members. The macro expects
// the settings in a variable named s.
#define PART_FONT(part)                                                                            \
    FontSpec                                                                                       \
    {                                                                                              \
        s.part##_FontName, s.part##_FontSize, s.part##_FontColor, s.part##_FontBold,               \
            s.part##_FontItalic, s.part##_FontUnderline, s.part##_FontStrikeout                    \
    }
// Expands to several statements, so it cannot be the body of an if without braces.
#define STORE_FONT(part, f)                                                                        \
    s.part##_FontName = f.name;                                                                    \
    s.part##_FontSize = f.size;                                                                    \
    s.part##_FontColor = f.color;                                                                  \
    s.part##_FontBold = f.bold;                                                                    \
    s.part##_FontItalic = f.italic;                                                                \
    s.part##_FontUnderline = f.underline;                                                          \
    s.part##_FontStrikeout = f.strikeout
} // namespace

PageSetup PageSetup::fromSettings(const PithbookSettings& s)
{
    PageSetup p;
    p.leftMarginMM = s.LeftMarginMM;
    p.rightMarginMM = s.RightMarginMM;
    p.topMarginMM = s.TopMarginMM;
    p.bottomMarginMM = s.BottomMarginMM;
    p.header = {s.header_showonpage, s.header_text, s.header_alignment, PART_FONT(header)};
    p.footer = {s.footer_showonpage, s.footer_text, s.footer_alignment, PART_FONT(footer)};
    p.body = PART_FONT(body);
    return p;
}

void PageSetup::toSettings(PithbookSettings& s) const
{
    s.LeftMarginMM = leftMarginMM;
    s.RightMarginMM = rightMarginMM;
    s.TopMarginMM = topMarginMM;
    s.BottomMarginMM = bottomMarginMM;
    s.header_showonpage = header.showOnPage;
    s.header_text = header.text;
    s.header_alignment = header.alignment;
    STORE_FONT(header, header.font);
    s.footer_showonpage = footer.showOnPage;
    s.footer_text = footer.text;
    s.footer_alignment = footer.alignment;
    STORE_FONT(footer, footer.font);
    STORE_FONT(body, body);
}
