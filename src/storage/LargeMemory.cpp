#include "LargeMemory.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace LargeMemory
{

void AdviseHugePages(void* begin, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (from + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (from + bytes) & ~(HugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(begin);
    Q_UNUSED(bytes);
#endif
}

Buffer::Buffer(std::size_t bytes)
{
#ifdef Q_OS_LINUX
    if (bytes >= HugePage) {
        // One huge page more than asked, so that the buffer can start on a
        // huge page boundary.
        m_mapped = bytes + HugePage;
        void* p =
            ::mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            m_mapping = p;
            const auto at = reinterpret_cast<std::uintptr_t>(p);
            m_data = reinterpret_cast<char*>((at + HugePage - 1) & ~(HugePage - 1));
            AdviseHugePages(m_data, bytes);
            return;
        }
        m_mapped = 0;
    }
#endif
    m_data = static_cast<char*>(std::malloc(bytes ? bytes : 1));
}

Buffer::~Buffer()
{
#ifdef Q_OS_LINUX
    if (m_mapping) {
        ::munmap(m_mapping, m_mapped);
        return;
    }
#endif
    std::free(m_data);
}

} // namespace LargeMemory
