/*
 * Converts between the quote editor's entries and a QuoteRecord, and answers the small questions
 * the editor asks along the way. QuoteFields::fill() turns a record into entries and takeInto()
 * turns them back, with year and rating going through the number rules of QuoteFormRules.
 * FolderRows holds the rows made by its last refresh(), while add(), replace() and remove() change
 * only the slots passed in, so a refresh() has to follow before rows and slots agree again.
 */
#include "QuoteFormRules.h"
#include <QCoreApplication>

#include "session/DateField.h"
#include "session/Utilities.h"
#include "storage/StoredText.h"

#include <cstdlib>
#include <limits>

namespace QuoteFormRules
{

QString wordDelimiters()
{
    return QStringLiteral(" .;,:(){}\"/\\");
}

std::int32_t wholeNumber(const QString& text)
{
    bool ok = false;
    // Parsing into 64 bits lets the range test see what an int32 could not hold: "3000000000"
    // parses but is above 2147483647 and gives 0, as "12a" does because ok is false.
    const qlonglong n = text.trimmed().toLongLong(&ok, 10);
    if (!ok || n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        return 0;
    return std::int32_t(n);
}

std::int32_t yearFromText(const QString& text, bool bc)
{
    // Dropping the sign leaves bc alone to decide it: "-44" and "44" both give -44 with bc set and
    // 44 without.
    const qlonglong magnitude = std::llabs(qlonglong(wholeNumber(text)));
    if (magnitude > std::numeric_limits<std::int32_t>::max())
        return 0; // the lowest int32 has no positive twin
    return std::int32_t(bc ? -magnitude : magnitude);
}

bool acceptsNumberKey(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('\b') ||
           c == QLatin1Char('%') || c == QLatin1Char('\'') || c == QLatin1Char('.');
}

QString upperAZ(const QString& text)
{
    QString out = text;
    // The two cases lie 32 apart, so 'a' (97) becomes 'A' (65); a letter such as 'é' fails the
    // range test and stays.
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

QString lowerAZ(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

QString capitalized(const QString& text)
{
    return CapitalizeWords(text, wordDelimiters());
}

QString droppedText(const QString& plainText, const QString& html)
{
    const QString t = plainText.trimmed();
    return t.isEmpty() ? html : t;
}

QStringList builtInLanguages()
{
    return {QStringLiteral("English (UK)"), QStringLiteral("English (US)"),
            QStringLiteral("French"), QStringLiteral("German"), QStringLiteral("Spanish")};
}

QStringList appendedIfNew(const QStringList& entries, const QString& text)
{
    if (text.trimmed().isEmpty() || entries.contains(text, Qt::CaseInsensitive))
        return entries;
    return entries + QStringList{text};
}

QStringList withoutRepeats(const QStringList& entries)
{
    // The first spelling met wins and the order is kept: "Paris", "PARIS", "Rome" gives "Paris",
    // "Rome".
    QStringList out;
    for (const QString& e : entries)
        if (!out.contains(e, Qt::CaseInsensitive))
            out << e;
    return out;
}

QString surnameToSave(const QString& surname)
{
    return surname.trimmed().isEmpty() ? QStringLiteral("Unknown") : surname;
}

bool isBlankText(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace QuoteFormRules

void QuoteFields::fill(const QuoteRecord& q)
{
    if (!q.FontName.isEmpty())
        font.name = q.FontName.text();
    if (q.FontSize > 0)
        font.size = q.FontSize;
    font.color = q.TextColor;
    font.bold = q.Bold;
    font.underline = q.Underline;
    font.strikeOut = q.StrikeOut;
    font.italic = q.Italic;
    icon = q.IconIndex;
    source = q.Source.text();
    edition = q.Edition.text();
    pageNumber = q.PageNumber.text();
    publisher = q.Publisher.text();
    city = q.City.text();
    language = q.Language.text();
    if (q.CopyrightDate > 0)
        copyrightDate = q.CopyrightDate;
    // Widened before llabs() because the size of the lowest int32 does not fit an int32. A year of
    // -44 shows as "44" with bc true, 0 as "0" with bc false.
    const qlonglong year = q.QuoteYear;
    yearText = QString::number(std::llabs(year));
    bc = q.QuoteYear < 0;
    ratingText = QString::number(q.Rating);
    favorite = q.Favorite == 1;
    if (q.TextLength > 0)
        text = StoredText::decode(q.Text);
}

void QuoteFields::takeInto(QuoteRecord& q) const
{
    q.Source.assignText(source);
    q.QuoteYear = QuoteFormRules::yearFromText(yearText, bc);
    q.Rating = QuoteFormRules::wholeNumber(ratingText);
    q.Favorite = favorite ? 1 : 0;
    q.Edition.assignText(edition);
    q.PageNumber.assignText(pageNumber);
    q.Publisher.assignText(publisher);
    q.City.assignText(city);
    q.Language.assignText(language);
    q.CopyrightDate = copyrightDate;
    q.IconIndex = icon;
    q.FontName.assignText(font.name);
    q.FontSize = font.size;
    q.TextColor = font.color;
    q.Bold = font.bold;
    q.Underline = font.underline;
    q.StrikeOut = font.strikeOut;
    q.Italic = font.italic;
    q.Text = StoredText::encode(text);
    // This is the size of the encoded text, so it can only be taken after the encoding; fill()
    // skips the text when it is 0.
    q.TextLength = std::int32_t(q.Text.size());
}

QString DateEntry::set(TDateTime value)
{
    // Remembered because value() passes it to DateField along with the text of the moment. It is 0
    // until the first set().
    m_given = value;
    return DateField::text(value);
}

TDateTime DateEntry::value(const QString& textNow) const
{
    return DateField::valueKeeping(textNow, m_given);
}

void FolderRows::refresh(const Slots& slots, const std::function<QString(std::int32_t)>& folderName)
{
    // Rebuilt from nothing in slot order. With folders in slots 0 and 2 and slot 1 at -1, row 0
    // stands for slot 0 and row 1 for slot 2.
    m_rows.clear();
    for (int slot = 0; slot < int(slots.size()); ++slot) {
        const std::int32_t id = slots[std::size_t(slot)];
        if (id <= 0)
            continue;
        const QString name = folderName(id);
        if (name.isEmpty())
            continue; // a folder that is gone
        m_rows.push_back({slot, id, name});
    }
}

int FolderRows::slotOf(int row) const
{
    return row >= 0 && row < count() ? m_rows[std::size_t(row)].slot : -1;
}

bool FolderRows::canAdd(const Slots& slots) const
{
    // Both tests are needed: a slot whose folder is gone has no row but is still taken, so there
    // can be fewer than ten rows and no free slot.
    return count() < QuoteFormRules::FolderSlotCount && slotForAdd(slots) >= 0;
}

int FolderRows::slotForAdd(const Slots& slots)
{
    for (int slot = 1; slot < int(slots.size()); ++slot)
        if (slots[std::size_t(slot)] <= 0)
            return slot;
    return slots[0] <= 0 ? 0 : -1;
}

bool FolderRows::add(Slots& slots, std::int32_t folderId)
{
    const int slot = slotForAdd(slots);
    if (slot < 0 || folderId <= 0)
        return false;
    slots[std::size_t(slot)] = folderId;
    return true;
}

bool FolderRows::replace(Slots& slots, int slot, std::int32_t folderId)
{
    if (slot < 0 || slot >= int(slots.size()) || folderId <= 0 ||
        slots[std::size_t(slot)] == folderId)
        return false;
    slots[std::size_t(slot)] = folderId;
    return true;
}

void FolderRows::remove(Slots& slots, int slot)
{
    // The slot is emptied in place and the others do not move up, so the slot numbers held by the
    // other rows stay right.
    if (slot >= 0 && slot < int(slots.size()))
        slots[std::size_t(slot)] = -1;
}

bool modifiedAfter(bool modified, FormEvent event)
{
    // Work events set the mark, program and style events leave it as it was, and Shown clears it
    // even when it was set.
    switch (event) {
    case FormEvent::EntryEdited:
    case FormEvent::TextChanged:
    case FormEvent::FolderCommand:
    case FormEvent::CaseCommand:
    case FormEvent::AuthorChosen:
    case FormEvent::TextDropped:
        return true;
    case FormEvent::Shown:
        return false;
    case FormEvent::EntrySet:
    case FormEvent::FontChosen:
    case FormEvent::ColourChosen:
    case FormEvent::IconChosen:
        return modified;
    }
    return modified;
}

