/*
 * Narrows a block to the whole huge pages inside it and passes them to madvise.
 */
#include "LargeMemory.h"

#include <QtGlobal>

#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace LargeMemory
{

void AdviseHugePages(void* begin, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    // Start rounds up, end down: a block from 1 MB to 7 MB advises 2 to 6.
    const std::uintptr_t first = (from + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (from + bytes) & ~(HugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(begin);
    Q_UNUSED(bytes);
#endif
}

} // namespace LargeMemory
