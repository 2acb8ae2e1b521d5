/*
 * Turns an author record into editable text and back, with the checks between. fieldsOf() gives
 * the texts, check() names the first thing that stops saving, and apply() writes accepted texts
 * over a copy of a record; newAuthor() is apply() on a fresh one. apply() repeats none of the
 * checks, so check() comes first.
 */
#include "AuthorEntry.h"

#include "session/DateField.h"
#include "storage/Database.h"
#include "storage/StoredText.h"

namespace AuthorEntry
{

namespace
{
QByteArray stored(const QString& text, int limit)
{
    return StoredText::encodeCut(text, limit);
}
} // namespace

Fields fieldsOf(const AuthorRecord& a, const QLocale& locale)
{
    return Fields{a.Surname.text(),
                  a.FirstName.text(),
                  DateField::text(a.BirthDate, locale),
                  DateField::text(a.DeathDate, locale),
                  a.Email.text(),
                  a.HomePage.text()};
}

Check check(const Fields& f, const AuthorList& authors, bool isNewAuthor, const QLocale& locale)
{
    if (f.surname.isEmpty())
        return Check::EmptySurname;
    if (!DateField::isReadable(f.birthDate, locale))
        return Check::BadBirthDate;
    if (!DateField::isReadable(f.deathDate, locale))
        return Check::BadDeathDate;
    // Names compared as they will be stored, so that a name longer than the
    // field cannot slip past the author it will equal once cut.
    const int limit = AuthorRecord::EnteredSurnameLimit;
    // Skipped when editing, where the author's own record would match.
    if (isNewAuthor &&
        authors.FindAuthorByName(stored(f.surname, limit), stored(f.firstName, limit)) >= 0)
        return Check::Duplicate;
    return Check::Ok;
}

AuthorRecord apply(AuthorRecord a, const Fields& f, const QLocale& locale)
{
    const int limit = AuthorRecord::EnteredSurnameLimit;
    a.Deleted = 0;
    a.Surname.assign(stored(f.surname, limit));
    a.FirstName.assign(stored(f.firstName, limit));
    // The old value goes in with the text, so it must not be cleared beforehand.
    a.BirthDate = DateField::valueKeeping(f.birthDate, a.BirthDate, locale);
    a.DeathDate = DateField::valueKeeping(f.deathDate, a.DeathDate, locale);
    a.Reserved104.fill(0);
    a.Email.assign(stored(f.email, 100));
    a.HomePage.assign(stored(f.homePage, 255));
    return a;
}

AuthorRecord newAuthor(const Fields& f, const Database& db, const QLocale& locale)
{
    AuthorRecord a;
    // The database is const here, so the id is not reserved: append the record before asking for
    // another.
    a.AuthorId = db.NewAuthorId();
    a.QuoteCount = 0;
    return apply(a, f, locale);
}

} // namespace AuthorEntry
