#include "DuplicateFinder.h"

#include "StoredText.h"
#include "TextFolding.h"
#include "Win1252.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

namespace
{

constexpr int kRows = 4;    // values a band
constexpr int kMaxBands = 32;
constexpr int kPiece = 5;   // characters a piece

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

// The pieces of a folded text: each five bytes as one number (a shorter
// text is one piece of its own).
template <typename Visit> void forEachPiece(QByteArrayView folded, Visit visit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(folded.data());
    const qsizetype n = folded.size();
    std::uint64_t v = 0;
    if (n < kPiece) {
        for (qsizetype i = 0; i < n; ++i)
            v = v << 8 | p[i];
        visit(v | std::uint64_t(n) << 56);
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        v = (v << 8 | p[i]) & 0xFFFFFFFFFFULL;
        if (i >= kPiece - 1)
            visit(v);
    }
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

void DuplicateFinder::fold(QByteArrayView stored, QByteArray& out)
{
    const auto& keep = keptBytes();
    out.resize(stored.size());
    char* d = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(stored.data());
    const qsizetype n = stored.size();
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

int DuplicateFinder::similarity(QByteArrayView a, QByteArrayView b)
{
    if (a == b)
        return 100;
    const std::vector<std::uint64_t> x = pieceSet(a), y = pieceSet(b);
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

void DuplicateFinder::add(std::int64_t key, QByteArrayView storedText)
{
    fold(storedText, m_folded);
    if (m_folded.isEmpty())
        return;
    m_keys.push_back(key);
    m_hashes.push_back(hashBytes(m_folded));
    if (m_bands)
        sketch(m_folded);
}

// One hash a piece, into one of the bins; each bin keeps its least value.
void DuplicateFinder::sketch(QByteArrayView folded)
{
    const auto bins = std::uint64_t(m_bins.size());
    std::fill(m_bins.begin(), m_bins.end(), UINT32_MAX);
    forEachPiece(folded, [&](std::uint64_t v) {
        const std::uint64_t h = mix(v + 0x632BE59BD9B4E019ULL);
        const std::size_t bin = std::size_t(((h >> 32) * bins) >> 32);
        m_bins[bin] = std::min(m_bins[bin], std::uint32_t(h));
    });
    // An empty bin takes the value of the next bin that has one, moved on by
    // the distance, so that two texts fill it alike.
    for (std::size_t i = 0; i < m_bins.size(); ++i) {
        if (m_bins[i] != UINT32_MAX)
            continue;
        for (std::size_t d = 1; d < m_bins.size(); ++d) {
            const std::uint32_t v = m_bins[(i + d) % m_bins.size()];
            if (v != UINT32_MAX) {
                m_bins[i] = std::uint32_t(mix(v + d * 0x9E3779B97F4A7C15ULL));
                break;
            }
        }
    }
    for (int b = 0; b < m_bands; ++b) {
        std::uint64_t h = std::uint64_t(b) * 0x9E3779B97F4A7C15ULL;
        for (int r = 0; r < kRows; ++r)
            h = mix(h ^ m_bins[std::size_t(b * kRows + r)]);
        m_bandHashes.push_back(std::uint32_t(h));
    }
}

std::vector<std::vector<std::int64_t>> DuplicateFinder::groups(const TextOf& textOf) const
{
    const std::size_t n = m_keys.size();
    Joins joins(n);
    QHash<int, QByteArray> folded; // of the texts looked at again
    const auto foldedOf = [&](int i) -> const QByteArray& {
        auto it = folded.find(i);
        if (it == folded.end()) {
            QByteArray f;
            fold(textOf(m_keys[std::size_t(i)]), f);
            it = folded.insert(i, f);
        }
        return *it;
    };

    // The same once folded: equal hashes, checked on the texts.
    const std::vector<int> order = hashOrder();
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start + 1;
        while (end < n && m_hashes[std::size_t(order[end])] == m_hashes[std::size_t(order[start])])
            ++end;
        for (std::size_t i = start + 1; i < end; ++i)
            for (std::size_t j = start; j < i; ++j)
                if (joins.find(order[j]) == order[j] && foldedOf(order[i]) == foldedOf(order[j])) {
                    joins.join(order[i], order[j]);
                    break;
                }
        start = end;
    }

    // Nearly the same: texts that share a band, checked on their pieces.
    for (int b = 0; b < m_bands; ++b) {
        const std::vector<std::pair<std::uint32_t, int>> bucket = bandOrder(b);
        for (std::size_t start = 0; start < n;) {
            std::size_t end = start + 1;
            while (end < n && bucket[end].first == bucket[start].first)
                ++end;
            const int first = bucket[start].second;
            for (std::size_t i = start + 1; i < end; ++i) {
                const int other = bucket[i].second;
                if (joins.find(other) != joins.find(first) &&
                    similarity(foldedOf(first), foldedOf(other)) >= m_options.similarity)
                    joins.join(first, other);
            }
            start = end;
        }
    }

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

std::vector<int> DuplicateFinder::hashOrder() const
{
    std::vector<int> order(m_keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        return m_hashes[std::size_t(a)] != m_hashes[std::size_t(b)]
                   ? m_hashes[std::size_t(a)] < m_hashes[std::size_t(b)]
                   : a < b;
    });
    return order;
}

std::vector<std::pair<std::uint32_t, int>> DuplicateFinder::bandOrder(int band) const
{
    std::vector<std::pair<std::uint32_t, int>> bucket(m_keys.size());
    for (std::size_t i = 0; i < bucket.size(); ++i)
        bucket[i] = {m_bandHashes[i * std::size_t(m_bands) + std::size_t(band)], int(i)};
    std::sort(bucket.begin(), bucket.end());
    return bucket;
}

std::vector<std::int64_t> DuplicateFinder::candidates() const
{
    const std::size_t n = m_keys.size();
    std::vector<bool> wanted(n, false);
    const std::vector<int> order = hashOrder();
    for (std::size_t i = 1; i < n; ++i)
        if (m_hashes[std::size_t(order[i])] == m_hashes[std::size_t(order[i - 1])])
            wanted[std::size_t(order[i])] = wanted[std::size_t(order[i - 1])] = true;
    for (int b = 0; b < m_bands; ++b) {
        const auto bucket = bandOrder(b);
        for (std::size_t i = 1; i < n; ++i)
            if (bucket[i].first == bucket[i - 1].first)
                wanted[std::size_t(bucket[i].second)] = wanted[std::size_t(bucket[i - 1].second)] = true;
    }
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < n; ++i)
        if (wanted[i])
            out.push_back(m_keys[i]);
    return out;
}

std::vector<std::vector<int>> FindDuplicateQuotes(const Database& db, DuplicateOptions options)
{
    DuplicateFinder finder(options);
    for (std::size_t i = 0; i < db.quotes.size(); ++i)
        if (db.quotes[i].isLive())
            finder.add(std::int64_t(i), db.quotes[i].Text);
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
    const TQuoteNodeData before = db.quotes[std::size_t(keep)];
    auto slots = before.FolderIds;
    bool filedMore = false;
    int deleted = 0;
    for (const int i : others) {
        if (i == keep || !live(i))
            continue;
        for (const std::int32_t id : db.quotes[std::size_t(i)].FolderIds) {
            if (id <= 0 || std::find(slots.begin(), slots.end(), id) != slots.end())
                continue;
            const auto free = std::find_if(slots.begin(), slots.end(), [](std::int32_t s) { return s <= 0; });
            if (free == slots.end())
                break;
            *free = id;
            filedMore = true;
        }
        const TQuoteNodeData gone = db.quotes[std::size_t(i)];
        db.quotes.edit(std::size_t(i)).Deleted = 1;
        db.QuoteChanged(i, gone);
        ++deleted;
    }
    if (filedMore) {
        db.quotes.edit(std::size_t(keep)).FolderIds = slots;
        db.QuoteChanged(keep, before);
    }
    if (deleted || filedMore)
        db.TreeModified = true;
    return deleted;
}
