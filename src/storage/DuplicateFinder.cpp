#include "DuplicateFinder.h"

#include "FolderCounts.h"

#include "StoredText.h"
#include "TextFolding.h"
#include "Win1252.h"

#include <QHash>

#include <algorithm>
#include <set>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <thread>
#include <unordered_map>

namespace
{

constexpr int kRows = 4;    // values a band
constexpr int kMaxBands = 32;
constexpr std::uint32_t kNoBand = UINT32_MAX; // a band of a sketch the text has not
constexpr std::size_t kMaxBucket = 64; // texts a band's bucket may hold to give candidates
constexpr int kPiece = 3;   // words a piece

std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

std::uint64_t hashBytes(QByteArrayView bytes)
{
    const char* p = bytes.data();
    std::size_t n = std::size_t(bytes.size());
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ n;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
    }
    std::uint64_t v = 0;
    std::memcpy(&v, p, n);
    return mix(h ^ v);
}

// Each Windows-1252 code folded, or 0 when it is left out.
const std::array<unsigned char, 256>& keptBytes()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        const unsigned char* folded = TextFolding::byteTable(FoldOptions{});
        for (int c = 1; c < 256; ++c)
            if (QChar::isLetterOrNumber(char32_t(Win1252::toUnicode(static_cast<unsigned char>(c)))))
                t[std::size_t(c)] = folded[c];
        return t;
    }();
    return table;
}

// Runs of three words, each as one hash, from the words of a text as they
// come: feed() each kept byte, wordEnd() at each break, finish() at the end
// (a text of fewer words is one piece of its own).
template <typename Visit> class WordPieces
{
public:
    explicit WordPieces(Visit& visit) : m_visit(visit) {}
    // Eight bytes of a word are gathered before they are mixed in.
    void feed(unsigned char c)
    {
        m_bytes = m_bytes << 8 | c;
        if (++m_gathered == 8) {
            m_word = (m_word ^ m_bytes) * 0x100000001B3ULL;
            m_bytes = 0;
            m_gathered = 0;
        }
        m_inWord = true;
    }
    void wordEnd()
    {
        if (!m_inWord)
            return;
        m_inWord = false;
        m_last[0] = m_last[1];
        m_last[1] = m_last[2];
        m_last[2] = (m_word ^ m_bytes ^ std::uint64_t(m_gathered) << 61) * 0x9E3779B97F4A7C15ULL;
        m_word = 0xcbf29ce484222325ULL;
        m_bytes = 0;
        m_gathered = 0;
        if (++m_words >= kPiece)
            m_visit(mix(m_last[0] * 3 + m_last[1] * 5 + m_last[2]));
    }
    void finish()
    {
        wordEnd();
        if (m_words > 0 && m_words < kPiece)
            m_visit(mix(std::uint64_t(m_words) + m_last[0] * 3 + m_last[1] * 5 + m_last[2]));
    }

private:
    Visit& m_visit;
    std::uint64_t m_word = 0xcbf29ce484222325ULL;
    std::uint64_t m_bytes = 0;
    int m_gathered = 0;
    std::uint64_t m_last[kPiece] = {};
    int m_words = 0;
    bool m_inWord = false;
};

// The pieces of a text folded with its word breaks.
template <typename Visit> void forEachPiece(QByteArrayView folded, Visit visit)
{
    WordPieces<Visit> pieces(visit);
    for (const char c : folded) {
        if (c == ' ')
            pieces.wordEnd();
        else
            pieces.feed(static_cast<unsigned char>(c));
    }
    pieces.finish();
}

std::vector<std::uint64_t> pieceSet(QByteArrayView folded)
{
    std::vector<std::uint64_t> s;
    s.reserve(std::size_t(folded.size()));
    forEachPiece(folded, [&s](std::uint64_t v) { s.push_back(v); });
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

// Bands enough for a pair right at the similarity to share one with a
// probability of 95 %: 1 - (1 - s^r)^b >= 0.95.
int bandsFor(int similarity)
{
    if (similarity >= 100)
        return 0;
    const double s = std::max(50, similarity) / 100.0;
    const double b = std::log(0.05) / std::log(1.0 - std::pow(s, kRows));
    return std::clamp(int(std::ceil(b)), 1, kMaxBands);
}

struct Joins {
    std::vector<int> parent;
    explicit Joins(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int i)
    {
        while (parent[std::size_t(i)] != i)
            i = parent[std::size_t(i)] = parent[std::size_t(parent[std::size_t(i)])];
        return i;
    }
    void join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a != b)
            parent[std::size_t(std::max(a, b))] = std::min(a, b);
    }
};

} // namespace

DuplicateFinder::DuplicateFinder(DuplicateOptions options)
    : m_options(options), m_bands(bandsFor(options.similarity))
{
    m_options.similarity = std::clamp(options.similarity, 50, 100);
    m_bins.resize(std::size_t(m_bands * kRows));
}

void DuplicateFinder::fold(QByteArrayView stored, QByteArray& out, bool wordBreaks)
{
    const auto& keep = keptBytes();
    out.resize(stored.size());
    char* d = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(stored.data());
    const qsizetype n = stored.size();
    if (wordBreaks) {
        // One space where anything left out stands between two words.
        if (!StoredText::hasReference(stored)) {
            bool inWord = false;
            for (qsizetype i = 0; i < n; ++i) {
                const unsigned char c = keep[s[i]];
                if (!c) {
                    inWord = false;
                    continue;
                }
                if (!inWord && d != out.data())
                    *d++ = ' ';
                *d++ = char(c);
                inWord = true;
            }
            out.resize(d - out.data());
            return;
        }
        QByteArray rest;
        rest.reserve(n);
        bool inWord = false;
        const auto keepOne = [&](QByteArrayView kept) {
            if (!inWord && !rest.isEmpty())
                rest.append(' ');
            rest.append(kept);
            inWord = true;
        };
        for (qsizetype i = 0; i < n;) {
            char32_t cp = 0;
            if (const int len = s[i] == '&' ? StoredText::referenceAt(stored, i, &cp) : 0) {
                i += len;
                if (QChar::isLetterOrNumber(cp)) {
                    const char32_t f = TextFolding::fold(cp, FoldOptions{});
                    keepOne('\x01' + QString::fromUcs4(&f, 1).toUtf8());
                } else {
                    inWord = false;
                }
            } else if (const unsigned char c = keep[s[i++]]) {
                keepOne(QByteArrayView(reinterpret_cast<const char*>(&c), 1));
            } else {
                inWord = false;
            }
        }
        out = rest;
        return;
    }
    if (!StoredText::hasReference(stored)) {
        for (qsizetype i = 0; i < n; ++i) {
            *d = char(keep[s[i]]);
            d += keep[s[i]] != 0;
        }
        out.resize(d - out.data());
        return;
    }
    QByteArray rest;
    for (qsizetype i = 0; i < n;) {
        char32_t cp = 0;
        if (s[i] == '&') {
            if (const int len = StoredText::referenceAt(stored, i, &cp)) {
                i += len;
                if (QChar::isLetterOrNumber(cp)) {
                    // Marked apart from the code page's bytes by a 1.
                    const char32_t f = TextFolding::fold(cp, FoldOptions{});
                    const QByteArray utf8 = QString::fromUcs4(&f, 1).toUtf8();
                    rest.append('\x01').append(utf8);
                }
                continue;
            }
        }
        if (keep[s[i]])
            rest.append(char(keep[s[i]]));
        ++i;
    }
    out = rest;
}

namespace
{
int jaccardPercent(const std::vector<std::uint64_t>& x, const std::vector<std::uint64_t>& y)
{
    std::size_t common = 0;
    for (std::size_t i = 0, j = 0; i < x.size() && j < y.size();) {
        if (x[i] == y[j])
            ++common, ++i, ++j;
        else if (x[i] < y[j])
            ++i;
        else
            ++j;
    }
    const std::size_t all = x.size() + y.size() - common;
    return all == 0 ? 100 : int(common * 100 / all);
}
} // namespace

int DuplicateFinder::similarity(QByteArrayView a, QByteArrayView b)
{
    return a == b ? 100 : jaccardPercent(pieceSet(a), pieceSet(b));
}

void DuplicateFinder::add(std::int64_t key, QByteArrayView storedText)
{
    m_buckets.reset();
    fold(storedText, m_folded);
    if (m_folded.isEmpty())
        return;
    m_keys.push_back(key);
    m_hashes.push_back(hashBytes(m_folded));
    if (m_bands)
        sketch(storedText);
}

void DuplicateFinder::merge(DuplicateFinder&& other)
{
    m_buckets.reset();
    const std::size_t mine = m_keys.size(), theirs = other.m_keys.size();
    const std::size_t perText = 2 * std::size_t(m_bands);
    std::vector<std::int64_t> keys;
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint32_t> bands;
    keys.reserve(mine + theirs);
    hashes.reserve(mine + theirs);
    bands.reserve(m_bandHashes.size() + other.m_bandHashes.size());
    for (std::size_t i = 0, j = 0; i < mine || j < theirs;) {
        const bool fromMine = j == theirs || (i < mine && m_keys[i] < other.m_keys[j]);
        const DuplicateFinder& from = fromMine ? *this : other;
        std::size_t& at = fromMine ? i : j;
        keys.push_back(from.m_keys[at]);
        hashes.push_back(from.m_hashes[at]);
        const auto band = from.m_bandHashes.begin() + std::ptrdiff_t(at * perText);
        bands.insert(bands.end(), band, band + std::ptrdiff_t(perText));
        ++at;
    }
    m_keys = std::move(keys);
    m_hashes = std::move(hashes);
    m_bandHashes = std::move(bands);
}

// The sketch of a text, as band hashes: 2 x m_bands of them, those of the
// few-pieces sketch first, then those of the many-pieces one. A text of at
// most 2K pieces (K bins) gets the first: each bin the least of its own hash
// over every piece (classic MinHash, K hashes a piece). A text of more than
// K pieces gets the second: one hash a piece into one of the bins, each
// keeping its least (one-permutation hashing, cheap for long texts). Two
// texts at least half alike hold at most twice the pieces of each other,
// so they always share one kind of sketch; the bands of a kind a text has
// not are kNoBand, which matches nothing.
void DuplicateFinder::sketch(QByteArrayView storedText)
{
    m_pieces.clear();
    auto keep = [this](std::uint64_t h) { m_pieces.push_back(h); };
    if (StoredText::hasReference(storedText)) {
        fold(storedText, m_folded, /*wordBreaks=*/true);
        forEachPiece(m_folded, keep);
    } else {
        // The words straight from the stored bytes, as folding them would give.
        const auto& kept = keptBytes();
        WordPieces<decltype(keep)> pieces(keep);
        for (const char b : storedText) {
            if (const unsigned char c = kept[static_cast<unsigned char>(b)])
                pieces.feed(c);
            else
                pieces.wordEnd();
        }
        pieces.finish();
    }
    const std::size_t bins = m_bins.size();
    const std::size_t n = m_pieces.size();
    const auto bands = [this](int offset) {
        for (int b = 0; b < m_bands; ++b) {
            std::uint64_t h = std::uint64_t(b + offset) * 0x9E3779B97F4A7C15ULL;
            for (int r = 0; r < kRows; ++r)
                h = mix(h ^ m_bins[std::size_t(b * kRows + r)]);
            m_bandHashes.push_back(std::min(std::uint32_t(h), kNoBand - 1));
        }
    };
    if (n <= 2 * bins) {
        std::fill(m_bins.begin(), m_bins.end(), UINT32_MAX);
        for (const std::uint64_t piece : m_pieces) {
            const std::uint64_t h = mix(piece ^ 0x2545F4914F6CDD1DULL);
            const auto a = std::uint32_t(h), step = std::uint32_t(h >> 32) | 1;
            for (std::size_t i = 0; i < bins; ++i) {
                std::uint32_t v = a + std::uint32_t(i) * step;
                v ^= v >> 15;
                v *= 0x2C1B3C6DU;
                v ^= v >> 12;
                m_bins[i] = std::min(m_bins[i], v);
            }
        }
        bands(0);
    } else {
        m_bandHashes.insert(m_bandHashes.end(), std::size_t(m_bands), kNoBand);
    }
    if (n > bins) {
        std::fill(m_bins.begin(), m_bins.end(), UINT32_MAX);
        for (const std::uint64_t piece : m_pieces) {
            // A piece is mixed already: one multiply spreads it over the
            // bins, its own low half is the value.
            const std::uint64_t h = (piece ^ 0x632BE59BD9B4E019ULL) * 0x9E3779B97F4A7C15ULL;
            const std::size_t bin = std::size_t(((h >> 32) * bins) >> 32);
            m_bins[bin] = std::min(m_bins[bin], std::uint32_t(piece));
        }
        // An empty bin takes the value of the next bin that has one, moved
        // on by the distance, so that two texts fill it alike.
        for (std::size_t i = 0; i < bins; ++i) {
            if (m_bins[i] != UINT32_MAX)
                continue;
            for (std::size_t d = 1; d < bins; ++d) {
                const std::uint32_t v = m_bins[(i + d) % bins];
                if (v != UINT32_MAX) {
                    m_bins[i] = std::uint32_t(mix(v + d * 0x9E3779B97F4A7C15ULL));
                    break;
                }
            }
        }
        bands(m_bands);
    } else {
        m_bandHashes.insert(m_bandHashes.end(), std::size_t(m_bands), kNoBand);
    }
}

std::vector<std::vector<std::int64_t>> DuplicateFinder::groups(const TextOf& textOf) const
{
    const std::size_t n = m_keys.size();
    Joins joins(n);
    // The texts looked at again: folded, and as their sets of pieces. Two
    // are compared by reference, so the maps must keep their entries in
    // place when they grow (a QHash moves them).
    std::unordered_map<int, QByteArray> folded;
    std::unordered_map<int, std::vector<std::uint64_t>> pieces;
    const auto foldedOf = [&](int i) -> const QByteArray& {
        auto it = folded.find(i);
        if (it == folded.end()) {
            QByteArray f;
            fold(textOf(m_keys[std::size_t(i)]), f);
            it = folded.emplace(i, std::move(f)).first;
        }
        return it->second;
    };
    const auto piecesOf = [&](int i) -> const std::vector<std::uint64_t>& {
        auto it = pieces.find(i);
        if (it == pieces.end()) {
            QByteArray f;
            fold(textOf(m_keys[std::size_t(i)]), f, /*wordBreaks=*/true);
            it = pieces.emplace(i, pieceSet(f)).first;
        }
        return it->second;
    };

    const Buckets& shared = buckets();
    // The same once folded: equal hashes, checked on the texts.
    for (std::size_t r = 0, start = 0; r < shared.sameEnds.size(); start = shared.sameEnds[r++]) {
        const std::size_t end = shared.sameEnds[r];
        for (std::size_t i = start + 1; i < end; ++i)
            for (std::size_t j = start; j < i; ++j) {
                const int a = shared.same[i], b = shared.same[j];
                if (joins.find(b) == b && foldedOf(a) == foldedOf(b)) {
                    joins.join(a, b);
                    break;
                }
            }
    }
    // Nearly the same: texts that share a band, checked on their pieces.
    for (const auto& [first, other] : shared.near)
        if (joins.find(other) != joins.find(first) &&
            jaccardPercent(piecesOf(first), piecesOf(other)) >= m_options.similarity)
            joins.join(first, other);

    // Each group under its first member, which is its root.
    QHash<int, std::size_t> groupOf;
    std::vector<std::vector<std::int64_t>> out;
    for (std::size_t i = 0; i < n; ++i) {
        const int root = joins.find(int(i));
        if (root == int(i))
            continue;
        auto it = groupOf.find(root);
        if (it == groupOf.end()) {
            it = groupOf.insert(root, out.size());
            out.push_back({m_keys[std::size_t(root)]});
        }
        out[*it].push_back(m_keys[i]);
    }
    return out;
}

// Sorted once, for both candidates() and groups().
const DuplicateFinder::Buckets& DuplicateFinder::buckets() const
{
    if (m_buckets)
        return *m_buckets;
    Buckets& out = m_buckets.emplace();
    const std::size_t n = m_keys.size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        return m_hashes[std::size_t(a)] != m_hashes[std::size_t(b)]
                   ? m_hashes[std::size_t(a)] < m_hashes[std::size_t(b)]
                   : a < b;
    });
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start + 1;
        while (end < n && m_hashes[std::size_t(order[end])] == m_hashes[std::size_t(order[start])])
            ++end;
        if (end - start > 1) {
            out.same.insert(out.same.end(), order.begin() + std::ptrdiff_t(start),
                            order.begin() + std::ptrdiff_t(end));
            out.sameEnds.push_back(out.same.size());
        }
        start = end;
    }
    std::vector<std::pair<std::uint32_t, int>> bucket;
    bucket.reserve(n);
    const std::size_t perText = 2 * std::size_t(m_bands);
    for (std::size_t band = 0; band < perText; ++band) {
        bucket.clear();
        for (std::size_t i = 0; i < n; ++i)
            if (const std::uint32_t h = m_bandHashes[i * perText + band]; h != kNoBand)
                bucket.emplace_back(h, int(i));
        std::sort(bucket.begin(), bucket.end());
        const std::size_t n = bucket.size();
        for (std::size_t start = 0; start < n;) {
            std::size_t end = start + 1;
            while (end < n && bucket[end].first == bucket[start].first)
                ++end;
            // A bucket that very many texts share stands for a run of words
            // that is common, not for a likeness: it gives no candidates.
            if (end - start <= kMaxBucket)
                for (std::size_t i = start + 1; i < end; ++i)
                    out.near.emplace_back(bucket[start].second, bucket[i].second);
            start = end;
        }
    }
    return out;
}

std::vector<std::int64_t> DuplicateFinder::candidates() const
{
    const Buckets& shared = buckets();
    std::vector<bool> wanted(m_keys.size(), false);
    for (const int i : shared.same)
        wanted[std::size_t(i)] = true;
    for (const auto& [a, b] : shared.near)
        wanted[std::size_t(a)] = wanted[std::size_t(b)] = true;
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i])
            out.push_back(m_keys[i]);
    return out;
}

std::vector<std::vector<int>> FindDuplicateQuotes(const Database& db, DuplicateOptions options)
{
    // One finder a thread, each over its share of the list in order.
    const std::size_t n = db.quotes.size();
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<DuplicateFinder> finders(std::min(threads, n / 1000 + 1), DuplicateFinder(options));
    const auto fold = [&db, n, &finders](std::size_t part) {
        const std::size_t from = n * part / finders.size(), to = n * (part + 1) / finders.size();
        for (std::size_t i = from; i < to; ++i)
            if (db.quotes[i].isLive())
                finders[part].add(std::int64_t(i), db.quotes[i].Text);
    };
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < finders.size(); ++part)
        helpers.emplace_back(fold, part);
    fold(0);
    for (std::thread& t : helpers)
        t.join();
    DuplicateFinder& finder = finders[0];
    for (std::size_t part = 1; part < finders.size(); ++part)
        finder.merge(std::move(finders[part]));
    std::vector<std::vector<int>> out;
    for (const auto& g : finder.groups(
             [&db](std::int64_t key) { return db.quotes[std::size_t(key)].Text; }))
        out.emplace_back(g.begin(), g.end());
    return out;
}

int KeepOneOfDuplicates(Database& db, int keep, const std::vector<int>& others)
{
    const auto live = [&db](int i) {
        return i >= 0 && std::size_t(i) < db.quotes.size() && db.quotes[std::size_t(i)].isLive();
    };
    if (!live(keep))
        return 0;
    const QuoteRecord before = db.quotes[std::size_t(keep)];
    auto slots = before.FolderIds;
    bool filedMore = false;
    int deleted = 0;
    std::set<std::int32_t> touched; // folders whose counts change
    for (const int i : others) {
        if (i == keep || !live(i))
            continue;
        for (const std::int32_t id : db.quotes[std::size_t(i)].FolderIds)
            if (id > 0)
                touched.insert(id);
        for (const std::int32_t id : db.quotes[std::size_t(i)].FolderIds) {
            if (id <= 0 || std::find(slots.begin(), slots.end(), id) != slots.end())
                continue;
            const auto free = std::find_if(slots.begin(), slots.end(), [](std::int32_t s) { return s <= 0; });
            if (free == slots.end())
                break;
            *free = id;
            filedMore = true;
        }
        const QuoteRecord gone = db.quotes[std::size_t(i)];
        db.quotes.setDeleted(std::size_t(i), 1);
        db.QuoteChanged(i, gone);
        ++deleted;
    }
    if (filedMore) {
        db.quotes.edit(std::size_t(keep)).FolderIds = slots;
        db.QuoteChanged(keep, before);
    }
    if (deleted || filedMore) {
        RecountFolders(db, touched);
        db.TreeModified = true;
    }
    return deleted;
}
