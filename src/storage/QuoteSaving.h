#pragma once

#include "Database.h"

#include <QByteArray>

#include <cstdint>

// The rules shared by every way a quotation is saved (the quote editor's add
// and edit, the command line's add): which author it is linked to.

// The author as a person typed it, in Windows-1252 bytes.
struct TypedAuthor {
    QByteArray surname;
    QByteArray firstName;
    QByteArray email;
    QByteArray homePage;
    TDateTime birthDate = 0;
    TDateTime deathDate = 0;
};

// The author a saved quotation is linked to:
// - `chosenAuthorId` when it is not -1 (an author picked from the list; its
//   count is left as it is);
// - else the first live author with the typed surname and first name (A-Z
//   compared without case), whose QuoteCount goes up by one;
// - else a new author made from what was typed (names cut to what the
//   dialogs take, QuoteCount 1), appended to the list.
std::int32_t ResolveAuthor(Database& db, std::int32_t chosenAuthorId, const TypedAuthor& typed);

// A new author's record as the editors make it, with the given count.
AuthorRecord NewAuthorRecord(std::int32_t id, const TypedAuthor& typed, std::int32_t quoteCount);
