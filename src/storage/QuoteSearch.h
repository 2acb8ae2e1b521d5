#pragma once

#include "Database.h"
#include "QuotesIndex.h"
#include "TextFolding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// How a search text is matched against a stored quotation's text or an
// author's surname: folded as `options` say (see FoldOptions), and, with
// wholeWords, only where the match is neither preceded nor followed by a
// letter or digit.
class TextMatcher
{
public:
    TextMatcher(QStringView pattern, FoldOptions options, bool wholeWords);
    ~TextMatcher();
    TextMatcher(TextMatcher&&) noexcept;
    TextMatcher& operator=(TextMatcher&&) noexcept;

    bool isEmpty() const { return m_pattern.isEmpty(); }
    // True when the text holds the pattern (an empty pattern is never found).
    bool matches(QByteArrayView text) const;
    // True for the Windows-1252 codes of letters and digits.
    static bool isWordCharacter(unsigned char c);

private:
    QString m_pattern; // folded
    FoldOptions m_options;
    bool m_wholeWords;
    struct Folded;
    std::unique_ptr<Folded> m_folded; // over bytes; none when the pattern has no Windows-1252 form
};

// What the advanced search looks for.
struct SearchQuery {
    QString text;    // in the quotation's text; empty: any text
    QString surname; // in the author's surname; empty: any author
    // -1 (or a folder that is not in the tree): every folder below the first
    // node of the tree, the first node included.
    std::int32_t folderId = -1;
    bool subFolders = true; // with a chosen folder: its descendants too
    bool caseSensitive = false;
    bool wholeWords = false;
    bool ignoreAccents = false;

    FoldOptions foldOptions() const { return {caseSensitive, ignoreAccents}; }

    bool isEmpty() const { return text.isEmpty() && surname.isEmpty(); }
};

struct SearchHit {
    std::int32_t folderId = 0;
    int quoteIndex = -1; // into Database::quotes
};

// The hits of a search, folder by folder in tree order and, within a folder,
// in list order: one per searched folder a matching live quotation is filed
// in. Folders are searched whatever their stored quotation count says; the
// root and empty slots hold no quotations. The text is matched once per
// quotation and the surname once per author however many folders ask.
std::vector<SearchHit> SearchQuotes(const Database& db, const SearchQuery& query);

// The same search over quotations handed over one by one in list order, as
// they are read from a file, without the database holding them: `db` needs
// its folders and authors only. Only the hits are kept.
class StreamingSearch
{
public:
    StreamingSearch(const Database& db, const SearchQuery& query);
    ~StreamingSearch();

    struct Hit {
        SearchHit hit;
        int livePosition = 0; // among the live quotations (see LivePositions)
        QByteArray extract;   // SearchExtract of its text
    };
    // The next quotation of the list, with its text.
    void consider(const QuoteRecord& quote, QByteArrayView text);
    // The hits in SearchQuotes' order.
    std::vector<Hit> hits() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The first 75 characters of a quotation's text, as the hit lists show it.
QByteArray SearchExtract(const QuoteRecord& quote);

// Which quotations a random draw chooses from.
struct RandomFilter {
    std::int32_t folderId = -1; // -1: every folder; else that folder and its sub-folders
    bool favouritesOnly = false;
    int minRating = -1; // below 0: any rating
};

// The live quotations the filter lets through, as indexes in list order,
// each once.
std::vector<int> RandomCandidates(const Database& db, const RandomFilter& filter = {});

// The same among the entries of a quotes file's table (positions in it),
// for a database read without its quotations.
std::vector<int> RandomCandidates(const Database& db, const QuotesTable& index,
                                  const RandomFilter& filter);

// One uniform draw among the candidates: `draw(n)` answers 0 .. n-1. -1 when
// there is nothing to draw.
int PickRandomQuote(const std::vector<int>& candidates, const std::function<int(int)>& draw);

// The author name shown with a random quotation: first name, a blank, then
// the surname (the blank also without a first name); empty when no live
// author has the quotation's author id.
QByteArray RandomAuthorName(const Database& db, const QuoteRecord& quote);

// The position of each quotation among the live ones (the index the CLI's
// export gives it), -1 for a deleted one.
std::vector<int> LivePositions(const QuoteList& quotes);
