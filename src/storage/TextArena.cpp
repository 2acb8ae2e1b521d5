#include "TextArena.h"

#include "LargeMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

QByteArray TextArena::add(QByteArrayView text)
{
    if (text.isEmpty())
        return text.toByteArray();
    const qsizetype need = text.size() + 1;
    if (m_end - m_next < need)
        newBlock(need);
    std::memcpy(m_next, text.data(), std::size_t(text.size()));
    m_next[text.size()] = '\0';
    // A second reference to the block, narrowed to this text.
    QByteArray::DataPointer shared(m_block);
    shared.setBegin(m_next);
    shared.size = text.size();
    m_next += need;
    m_left -= need;
    return QByteArray(std::move(shared));
}

void TextArena::newBlock(qsizetype atLeast)
{
    constexpr qsizetype kSmallest = 4096;
    constexpr auto kHuge = qsizetype(LargeMemory::HugePage);
    const qsizetype wanted = qsizetype(std::clamp<qint64>(m_left + 1, kSmallest, BlockBytes));
    qsizetype capacity = std::max(atLeast, wanted);
    // A large block gets room to start on a huge page boundary: the bytes
    // before it are never touched.
    const bool huge = capacity >= 2 * kHuge;
    if (huge)
        capacity += kHuge;
    auto [header, data] = QTypedArrayData<char>::allocate(capacity);
    Q_CHECK_PTR(header);
    m_block = QByteArray::DataPointer(header, data, 0);
    m_next = data;
    m_end = data + capacity;
    if (huge) {
        const auto at = reinterpret_cast<std::uintptr_t>(data);
        m_next = reinterpret_cast<char*>((at + kHuge - 1) & ~std::uintptr_t(kHuge - 1));
        LargeMemory::AdviseHugePages(m_next, std::size_t(m_end - m_next));
    }
}
