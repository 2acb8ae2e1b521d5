/*
 * Builds a stored author record from typed fields and settles which author a quotation is linked
 * to: the picked one, the first match by name, or a new one appended to db.authors.
 */
#include "QuoteSaving.h"

AuthorRecord NewAuthorRecord(std::int32_t id, const TypedAuthor& typed, std::int32_t quoteCount)
{
    AuthorRecord a;
    a.AuthorId = id;
    a.Surname.assign(StoredText::cut(typed.surname, AuthorRecord::EnteredSurnameLimit));
    a.FirstName.assign(typed.firstName);
    a.QuoteCount = quoteCount;
    a.BirthDate = typed.birthDate;
    a.DeathDate = typed.deathDate;
    a.Email.assign(typed.email);
    a.HomePage.assign(typed.homePage);
    return a;
}

std::int32_t ResolveAuthor(Database& db, std::int32_t chosenAuthorId, const TypedAuthor& typed)
{
    if (chosenAuthorId != -1)
        return chosenAuthorId;
    // Names are compared as they will be stored.
    const AuthorRecord typedRecord = NewAuthorRecord(0, typed, 1);
    const int found = db.FindAuthorByName(typedRecord.Surname.view(), typedRecord.FirstName.view());
    // On a match the count is all that changes: typed dates, e-mail and home page are dropped and
    // the record keeps its own.
    if (found >= 0) {
        AuthorRecord& author = db.authors.edit(found);
        ++author.QuoteCount;
        return author.AuthorId;
    }
    const std::int32_t id = db.NewAuthorId();
    db.authors.append(NewAuthorRecord(id, typed, 1));
    return id;
}
