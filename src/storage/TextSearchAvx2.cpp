// The byte search's vector loop with 32-byte vectors. This unit alone is
// built for processors with AVX2 and is only entered after the processor
// said it has them (HaveWideVectors, built with the other units); it includes nothing that other units share inline code
// with, so no function built here can stand in for theirs.

#include "ByteScan.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>

namespace
{

struct Avx2 {
    using Vec = __m256i;
    static constexpr std::ptrdiff_t Width = 32;
    static Vec load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p)); }
    static Vec splat(unsigned char c) { return _mm256_set1_epi8(char(c)); }
    static Vec eq(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
    static Vec orv(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec andv(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static unsigned mask(Vec a) { return unsigned(_mm256_movemask_epi8(a)); }
};

} // namespace

std::ptrdiff_t ByteScan::FindInWideBlocks(const Needle& nd, const unsigned char* h, std::ptrdiff_t n,
                                          bool stopAtAmpersand, std::ptrdiff_t& next)
{
    return FindInBlocks<Avx2>(nd, h, n, stopAtAmpersand, next);
}

#else

std::ptrdiff_t ByteScan::FindInWideBlocks(const Needle&, const unsigned char*, std::ptrdiff_t, bool,
                                          std::ptrdiff_t& next)
{
    next = 0;
    return NotFound;
}

#endif
