/*
 * Copies the live authors into sorted rows and searches those in a circle. Each row keeps its
 * author's index in the list, so a choice still leads back to the record after sorting.
 */
#include "AuthorChoice.h"

#include "storage/TextSearch.h"
#include "storage/StoredText.h"

#include <algorithm>

QString AuthorChoice::Row::displayName() const
{
    return StoredText::decode(name);
}

QByteArray AuthorChoice::nameOf(const AuthorRecord& author)
{
    // The first name counts only when it holds more than blanks.
    const QByteArray name = author.FirstName.bytes().trimmed().isEmpty()
                                ? author.Surname.bytes()
                                : StoredText::encode(author.displayName());
    // Cut here, so sorting and searching see the shortened name too.
    return StoredText::cut(name, NameLength).toByteArray();
}

AuthorChoice::AuthorChoice(const AuthorList& authors)
{
    for (int i = 0; i < authors.size(); ++i) {
        const AuthorRecord& a = authors[i];
        if (a.isLive())
            m_rows.push_back(Row{i, a.AuthorId, nameOf(a), a.QuoteCount});
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        return StoredText::compareAZ(a.name, b.name) < 0;
    });
}

int AuthorChoice::find(const QString& text, int from) const
{
    if (!canSearch(text) || rowCount() == 0)
        return -1;
    const FoldedSearch search(text);
    const int start = from >= 0 && from < rowCount() ? from : 0;
    for (int k = 0; k < rowCount(); ++k) {
        // With 5 rows and a start of 3 the order is 3, 4, 0, 1, 2; a `from` of 5 is past the end
        // and starts at 0.
        const int r = (start + k) % rowCount();
        if (search.containedIn(m_rows[std::size_t(r)].name))
            return r;
    }
    return -1;
}
