#pragma once

#include "Database.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Finding quotations whose texts are the same, or nearly so.
//
// Same: equal once folded, that is with every character that is neither a
// letter nor a digit (spaces, line breaks, punctuation, symbols) left out
// and case folded as the searches fold it ("Don't panic!" and "DONT
// PANIC" are the same). Texts are grouped by a 64-bit hash of the folded
// form and each group is checked on the folded texts themselves, so a
// collision of hashes never joins two texts.
//
// Nearly the same (a similarity below 100 per cent): the share of the
// folded texts' runs of three words that they have in common (Jaccard
// similarity of the sets of word 3-grams) is at least the similarity. Each
// text gets a MinHash sketch of b x 4 values (see sketch(): classic MinHash
// for texts of few pieces, one-permutation hashing for long ones); texts
// whose four values of some band agree are candidates, compared with the
// first text of that band's bucket on their exact pieces. A bucket that more
// than 64 texts share stands for a run of words many texts have, not for a
// likeness, and gives no candidates (this keeps the work linear where short
// texts share common phrases). The number of bands is chosen so that a pair
// right at the similarity is found with a probability of about 95 % (87 % at
// the lowest similarity, 50); pairs more alike are found more surely. Groups
// are the pairs found joined up (a text like one like another is in their
// group).
struct DuplicateOptions {
    int similarity = 100; // per cent, 50 to 100
};

class DuplicateFinder
{
public:
    explicit DuplicateFinder(DuplicateOptions options = {});

    // A text as stored (see StoredText), under the caller's key. Texts that
    // fold to nothing (empty, or punctuation only) are left out.
    void add(std::int64_t key, QByteArrayView storedText);
    std::size_t size() const { return m_keys.size(); }
    // Takes the texts of another finder of the same options (so texts can
    // be folded on several threads). Keys that each finder was given in
    // ascending order stay in ascending order, as if added here so.
    void merge(DuplicateFinder&& other);

    // The keys whose texts groups() will ask for, in the order added: those
    // that share a hash or a band with another. A caller that does not keep
    // the texts reads these again.
    std::vector<std::int64_t> candidates() const;

    // The stored text of a key given to add(), for checking candidates.
    using TextOf = std::function<QByteArray(std::int64_t key)>;
    // Groups of two or more keys, each in the order the keys were added,
    // the groups in the order of their first keys.
    std::vector<std::vector<std::int64_t>> groups(const TextOf& textOf) const;

    // The folded form of a stored text, into `out` (whose room is used
    // again). Characters outside Windows-1252 are folded too and kept apart
    // from its bytes. With `wordBreaks`, one space stands where anything
    // was left out between two words.
    static void fold(QByteArrayView storedText, QByteArray& out, bool wordBreaks = false);
    // The Jaccard similarity of the runs of three words of two texts folded
    // with their word breaks, in per cent.
    static int similarity(QByteArrayView foldedA, QByteArrayView foldedB);

private:
    void sketch(QByteArrayView storedText);
    // Texts of equal hashes (runs, each ending at its entry of sameEnds)
    // and pairs of texts that share a band, by their place in m_keys.
    struct Buckets {
        std::vector<int> same;
        std::vector<std::size_t> sameEnds;
        std::vector<std::pair<int, int>> near;
    };
    const Buckets& buckets() const;

    DuplicateOptions m_options;
    int m_bands = 0;
    std::vector<std::int64_t> m_keys;
    std::vector<std::uint64_t> m_hashes;     // of each folded text
    std::vector<std::uint32_t> m_bandHashes; // 2 x m_bands a text, when near matches are asked for
    QByteArray m_folded;                     // room used again
    std::vector<std::uint32_t> m_bins;       // room used again
    std::vector<std::uint64_t> m_pieces;     // room used again
    mutable std::optional<Buckets> m_buckets; // made at the first question, after the last add()
};

// The groups of live quotations of a database, as indexes into its list;
// the texts are folded on as many threads as the processor runs at once.
std::vector<std::vector<int>> FindDuplicateQuotes(const Database& db, DuplicateOptions options = {});

// Keeps quotation `keep` of a group and deletes the others, filing the kept
// one also in their folders (in the free slots of its ten, in the order
// met; folders beyond ten are not added). Indexes that are not live
// quotations, and `keep` itself, are passed over. Returns the number of
// quotations deleted. The counts of the folders concerned are set again.
// The changes go through QuoteList::edit, so a change
// history records them as one step when it is asked to.
int KeepOneOfDuplicates(Database& db, int keep, const std::vector<int>& others);
