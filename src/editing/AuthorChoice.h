#pragma once

#include "storage/Database.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The rows the author chooser offers and its search, without a window: one
// row per live author, sorted once by display name.
class AuthorChoice
{
public:
    static constexpr int NameLength = 80;

    struct Row {
        int index = -1; // in AuthorList
        std::int32_t authorId = -1;
        QByteArray name; // the display name as stored text, up to 80 characters
        std::int32_t quoteCount = 0;
        QString displayName() const;
    };

    // Every live author of the list, in list order, then sorted by display
    // name (A-Z compared without case; equal names keep list order).
    explicit AuthorChoice(const AuthorList& authors);

    int rowCount() const { return int(m_rows.size()); }
    const Row& row(int r) const { return m_rows[std::size_t(r)]; }

    // The display name of one author as the chooser shows it: the surname,
    // then ", " and the first name when that holds more than blanks.
    static QByteArray nameOf(const AuthorRecord& author);

    // Searching is possible while the text holds more than blanks.
    static bool canSearch(const QString& text) { return !text.trimmed().isEmpty(); }
    // The first row from `from` on, going round to the top after the last,
    // whose display name contains the text, case folded as the searches fold
    // it; -1 when none or when the text cannot be searched (blank, or holding
    // a character no stored name can contain).
    int find(const QString& text, int from = 0) const;

private:
    std::vector<Row> m_rows;
};
