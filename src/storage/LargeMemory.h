#pragma once

#include <cstddef>

// Large blocks that a load fills at once. Each 4 KB page of fresh memory
// costs the system a fault when it is first written; on a large database
// those faults cost more than reading the files. Asking for huge pages on
// the interior of such a block makes them a few hundred instead of tens of
// thousands. Only advice: where the system has no huge pages nothing changes.
namespace LargeMemory
{

inline constexpr std::size_t HugePage = std::size_t(2) << 20;

// Advises huge pages for the whole huge pages inside [begin, begin + bytes),
// which must not have been written yet to profit.
void AdviseHugePages(void* begin, std::size_t bytes);

} // namespace LargeMemory
