#pragma once

#include "storage/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The quote editor's rules, kept apart from its widgets: how its entries turn
// into a quotation record and back, which changes count as the user's work,
// which folder slot stands behind each row of its folder list, and the checks
// made before saving.

namespace QuoteFormRules
{

inline constexpr int YearMaxLength = 10;
inline constexpr int RatingMaxLength = 3;
inline constexpr int EditionMaxLength = 40; // also the page number
inline constexpr int FolderSlotCount = QuoteRecord::FolderSlots;

// The characters after which "Capitalize" starts a new word:
// space . ; , : ( ) { } " / and backslash. A line break is not one of them.
QString wordDelimiters();

// The text as a whole number (blanks around it allowed), 0 when it is not
// one or does not fit.
std::int32_t wholeNumber(const QString& text);
// The year to store: the whole number made negative for BC, else positive.
std::int32_t yearFromText(const QString& text, bool bc);
// What the year and rating fields let through as typed: 0-9, Backspace, "%",
// "'" and ".".
bool acceptsNumberKey(QChar c);

// Case changes touch only A-Z and a-z.
QString upperAZ(const QString& text);
QString lowerAZ(const QString& text);
QString capitalized(const QString& text);

// What a drop brings: the plain text trimmed, or the HTML as it comes when
// the plain text is blank.
QString droppedText(const QString& plainText, const QString& html);

// The language list of a first run.
QStringList builtInLanguages();
// Publisher, city and language keep what was saved: the text is appended when
// no entry equals it without regard to case. Blank text is never added.
QStringList appendedIfNew(const QStringList& entries, const QString& text);
// Entries as read back, leaving out any already taken (compared as above).
QStringList withoutRepeats(const QStringList& entries);

// The surname a save keeps: "Unknown" for a blank one.
QString surnameToSave(const QString& surname);
// True when the text holds nothing but blanks and line breaks.
bool isBlankText(const QString& text);

} // namespace QuoteFormRules

// The quotation's one text style.
struct QuoteFont {
    QString name = QStringLiteral("Verdana");
    int size = 8;     // points
    TColor color = 0; // 0x00BBGGRR; 0 is black here and "no custom colour" in the record
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const QuoteFont&) const = default;
};

// The quotation's entries as the editor's controls hold them.
struct QuoteFields {
    QString source;
    QString edition;
    QString pageNumber;
    QString publisher;
    QString city;
    QString language;
    QString yearText;
    QString ratingText;
    bool bc = false;
    bool favorite = false;
    TDateTime copyrightDate = 0;
    std::int32_t icon = 0;
    QuoteFont font;
    QString text; // lines joined by CR LF

    // Filling from a record as the edit flow does: the font name only when the
    // record has one, the size only when above 0, the colour always, the style
    // flags as set; the copyright date only when above 0; the year as its
    // absolute value with BC for a negative one; the text only when its length
    // is above 0. What the record does not give keeps its current value.
    void fill(const QuoteRecord& quote);
    // Taking back: texts cut to their fields, year and rating as whole
    // numbers, TextLength set. Never touches FolderIds, AuthorId, DateAdded,
    // Deleted or the reserved fields.
    void takeInto(QuoteRecord& quote) const;
};

// A date entry field's value. The text shows whole days; while the text is
// the one shown, the value given (time of day included) is what reads back.
class DateEntry
{
public:
    // The text to show for the value.
    QString set(TDateTime value);
    TDateTime value(const QString& textNow) const;

private:
    TDateTime m_given = 0;
};

// The rows of the folder list and the slot behind each. Empty slots (<= 0)
// and slots whose folder is not found are not listed, so a row number and its
// slot number can differ.
class FolderRows
{
public:
    using Slots = std::array<std::int32_t, QuoteFormRules::FolderSlotCount>;
    struct Row {
        int slot = -1;
        std::int32_t folderId = -1;
        QString name;
    };

    void refresh(const Slots& slots, const std::function<QString(std::int32_t)>& folderName);
    const std::vector<Row>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    // The slot behind a row, -1 for no row.
    int slotOf(int row) const;

    // Add needs a free slot and fewer than ten rows; Edit a selected row;
    // Remove a selected row and a second folder, so that one always stays.
    bool canAdd(const Slots& slots) const;
    bool canEdit(int row) const { return slotOf(row) >= 0; }
    bool canRemove(int row) const { return slotOf(row) >= 0 && count() >= 2; }

    // The slot Add fills: the first empty one of slots 1 to 9, slot 0 only
    // when they are all taken; -1 when none is empty.
    static int slotForAdd(const Slots& slots);
    // False when there is no free slot or the id is no folder (<= 0).
    static bool add(Slots& slots, std::int32_t folderId);
    // True when the slot's id changed.
    static bool replace(Slots& slots, int slot, std::int32_t folderId);
    static void remove(Slots& slots, int slot);

private:
    std::vector<Row> m_rows;
};

// What counts as the user's work, which the cancel confirmation protects.
enum class FormEvent {
    EntryEdited,   // the user changed one of the seventeen entry controls
    EntrySet,      // the program put a value in one
    TextChanged,   // any change of the quotation text
    FolderCommand, // Add, Edit or Remove in the folder list
    CaseCommand,
    AuthorChosen,
    TextDropped, // a drop on a single-line field
    FontChosen,
    ColourChosen,
    IconChosen,
    Shown, // filling by the caller never counts
};
bool modifiedAfter(bool modified, FormEvent event);

