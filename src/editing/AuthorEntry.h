#pragma once

#include "storage/Records.h"

#include <QLocale>
#include <QString>
#include <QStringList>

class AuthorList;
class Database;

// The author editor's rules without its window: what the six fields show for
// an author, whether "&Save" may close the editor, and the record the fields
// give back.
namespace AuthorEntry
{

// The six fields as text, as typed.
struct Fields {
    QString surname;
    QString firstName;
    QString birthDate;
    QString deathDate;
    QString email;
    QString homePage;
};

enum class Check {
    Ok,
    EmptySurname, // not a single character
    BadBirthDate, // text that is no date
    BadDeathDate,
    Duplicate,    // adding only: a live author of the same names exists
};

// What the editor shows for an author (dates in the short date format).
Fields fieldsOf(const AuthorRecord& author, const QLocale& locale = QLocale::system());

// The checks of "&Save", in their order. `isNewAuthor`: only adding looks
// for an author of the same names, compared as they would be stored.
Check check(const Fields& fields, const AuthorList& authors, bool isNewAuthor,
            const QLocale& locale = QLocale::system());

// `base` with the fields put in: Deleted 0, surname and first name cut to 30
// characters, the two dates (a date field still showing base's date keeps it
// whole), Reserved104 zero, e-mail cut to 100, home page to 255. The id, the
// count and the description stay as base has them.
AuthorRecord apply(AuthorRecord base, const Fields& fields,
                      const QLocale& locale = QLocale::system());

// A new author from the fields: the next free id (see Database::NewAuthorId),
// no quotations yet.
AuthorRecord newAuthor(const Fields& fields, const Database& db,
                          const QLocale& locale = QLocale::system());

} // namespace AuthorEntry
