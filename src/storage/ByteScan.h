#pragma once

// The vector loop of the folded byte search, written once for each width of
// vector. It is included by units built for different instruction sets, so
// it includes nothing but the C headers it needs and declares no function
// that could be shared between them: each unit instantiates it with a vector
// type of its own, in an unnamed namespace.

#include <cstddef>
#include <cstring>

namespace ByteScan
{

// A needle of m >= 1 folded bytes, with two places in it (the rarest bytes
// in text, see RarenessOf) and the bytes that fold to the byte at each.
struct Needle {
    const unsigned char* table; // folds a byte
    const unsigned char* bytes;
    std::ptrdiff_t m;
    std::ptrdiff_t at1, at2;
    const unsigned char* bytes1;
    int count1;
    const unsigned char* bytes2;
    int count2;
};

// How common a folded byte is in prose, from 0 (rare) to 255 (the space).
inline int RarenessOf(unsigned char c)
{
    static constexpr char letters[] = "etaoinshrdlcumwfgypbvkjxqz";
    if (c == ' ')
        return 255;
    for (int k = 0; letters[k]; ++k)
        if (c == static_cast<unsigned char>(letters[k]))
            return 250 - 6 * k;
    if (c == ',' || c == '.' || c == '\'')
        return 170;
    if (c >= '0' && c <= '9')
        return 120;
    if (c >= 0x80)
        return 50;
    return c < ' ' ? 10 : 100;
}

constexpr std::ptrdiff_t NotFound = -1;
constexpr std::ptrdiff_t MetAmpersand = -2;

// Looks for the needle at places whose bytes at1 and at2 further fold to
// the needle's there, V::Width places at a time, comparing the whole needle
// at those places only. Returns where it starts, or NotFound
// with `next` set to the first place not looked at; with `stopAtAmpersand`,
// MetAmpersand as soon as a byte the search has used is an '&'.
template <class V>
std::ptrdiff_t FindInBlocks(const Needle& nd, const unsigned char* h, std::ptrdiff_t n,
                            bool stopAtAmpersand, std::ptrdiff_t& next)
{
    const std::ptrdiff_t m = nd.m;
    const auto anyOf = [](const unsigned char* bytes, int count, typename V::Vec x) {
        typename V::Vec hit = V::eq(x, V::splat(bytes[0]));
        for (int k = 1; k < count; ++k)
            hit = V::orv(hit, V::eq(x, V::splat(bytes[k])));
        return hit;
    };
    // Every byte a match uses is looked at for an '&' before the match is
    // returned: the first m - 1 here, the others in `end`.
    if (stopAtAmpersand && m > 1 && std::memchr(h, '&', std::size_t(m - 1)))
        return MetAmpersand;
    const typename V::Vec ampersand = V::splat('&');
    std::ptrdiff_t i = 0;
    for (; i + m - 1 + V::Width <= n; i += V::Width) {
        if (stopAtAmpersand && V::mask(V::eq(V::load(h + i + m - 1), ampersand)))
            return MetAmpersand;
        auto mask = V::mask(V::andv(anyOf(nd.bytes1, nd.count1, V::load(h + i + nd.at1)),
                                    anyOf(nd.bytes2, nd.count2, V::load(h + i + nd.at2))));
        while (mask) {
            const std::ptrdiff_t at = i + std::ptrdiff_t(__builtin_ctz(mask));
            std::ptrdiff_t j = 0;
            while (j < m && nd.table[h[at + j]] == nd.bytes[j])
                ++j;
            if (j == m)
                return at;
            mask &= mask - 1;
        }
    }
    if (stopAtAmpersand && n > i + m - 1 && std::memchr(h + i + m - 1, '&', std::size_t(n - (i + m - 1))))
        return MetAmpersand;
    next = i;
    return NotFound;
}

// True when this build and this processor have 32-byte vectors; then
// FindInWideBlocks is FindInBlocks with them (see TextSearchAvx2.cpp).
bool HaveWideVectors();
std::ptrdiff_t FindInWideBlocks(const Needle& nd, const unsigned char* h, std::ptrdiff_t n,
                                bool stopAtAmpersand, std::ptrdiff_t& next);

} // namespace ByteScan
