#pragma once

#include "ShortString.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

// The three records of a database. Their byte images, produced and read by
// the functions below field by field, are the records of the database files,
// so every offset and width is part of the file format.

// TDateTime: days since 30 December 1899, the fraction being the time of day;
// 0 means no date. TColor: 0x00BBGGRR, 0 meaning no custom colour.
using TDateTime = double;
using TColor = std::int32_t;

struct QuoteRecord {
    static constexpr int RecordSize = 520;
    static constexpr int FolderSlots = 10;

    std::uint8_t Deleted = 0;
    std::uint8_t Reserved1 = 0;
    std::int32_t Reserved4 = 0;
    std::array<std::int32_t, FolderSlots> FolderIds{};
    std::int32_t AuthorId = 0;
    ShortString<100> Source;
    TDateTime DateAdded = 0;
    std::array<std::uint8_t, 12> Reserved168{};
    std::int32_t QuoteYear = 0;
    std::int32_t IconIndex = 0;
    std::int32_t Rating = 0;
    std::array<std::int32_t, 5> Reserved192{0, 0, -1, 0, 0};
    std::int32_t Favorite = 0;
    ShortString<32> FontName;
    TColor TextColor = 0;
    std::int32_t FontSize = 0;
    std::uint8_t Bold = 0;
    std::uint8_t Underline = 0;
    std::uint8_t StrikeOut = 0;
    std::uint8_t Italic = 0;
    ShortString<40> Edition;
    ShortString<40> PageNumber;
    ShortString<60> Publisher;
    ShortString<60> City;
    ShortString<30> Language;
    TDateTime CopyrightDate = 0;
    std::int32_t TextLength = 0;
    QByteArray Text; // Windows-1252, lines separated by CR LF

    bool isLive() const { return Deleted == 0; }
    // True when the quotation is filed in the folder (empty slots hold <= 0).
    bool inFolder(std::int32_t folderId) const;
};

struct AuthorRecord {
    static constexpr int RecordSize = 728;
    // The dialogs and the import keep at most this much of a surname; a longer
    // one read from a file (up to the field's 40) is kept whole.
    static constexpr int EnteredSurnameLimit = 30;

    std::int32_t Deleted = 0;
    std::int32_t AuthorId = 0;
    ShortString<30> FirstName;
    ShortString<40> Surname;
    std::int32_t QuoteCount = 0;
    TDateTime BirthDate = 0;
    TDateTime DeathDate = 0;
    std::array<std::uint8_t, 8> Reserved104{};
    ShortString<100> Email;
    ShortString<255> HomePage;
    ShortString<255> Description;

    bool isLive() const { return Deleted == 0; }
    // "Surname, FirstName", or the surname alone when there is no first name.
    QString displayName() const;
};

struct FolderRecord {
    static constexpr int RecordSize = 132;

    std::uint8_t Expanded = 1;
    std::int32_t FolderId = 0;
    std::int32_t Reserved8 = 0;
    ShortString<80> Name;
    std::int32_t Level = 0;
    std::int32_t QuoteCount = 0;
    std::array<std::int32_t, 2> Reserved104{};
    std::int32_t FlagMarker = 0;
    std::int32_t IconIndex = 0;
    std::array<std::int32_t, 2> Reserved120{};
    TColor TextColor = 0;
};

// Byte images. The encoders always produce exactly RecordSize bytes, padding
// zero, short strings cut to their capacity. The decoders take an image of any
// length: missing bytes read as zero (a record cut short by the end of a file,
// or the shorter records of older quotes files).
namespace RecordImage
{

// encodeInto writes exactly RecordSize bytes at `image`.
QByteArray encode(const QuoteRecord& q); // TextLength is set to Text's length
void encodeInto(const QuoteRecord& q, char* image);
// The same with the text length given (for a record whose text is held elsewhere).
void encodeInto(const QuoteRecord& q, char* image, std::int32_t textLength);
QuoteRecord decodeQuote(QByteArrayView image);
// Sets every field but Text from the image.
void decodeQuoteInto(QByteArrayView image, QuoteRecord& q);

QByteArray encode(const AuthorRecord& a);
void encodeInto(const AuthorRecord& a, char* image);
AuthorRecord decodeAuthor(QByteArrayView image);

QByteArray encode(const FolderRecord& f);
void encodeInto(const FolderRecord& f, char* image);
FolderRecord decodeFolder(QByteArrayView image);

} // namespace RecordImage
