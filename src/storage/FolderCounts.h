#pragma once

#include <cstdint>
#include <set>

class Database;

// Sets the stored count of each of these folders to the live quotations
// filed in it, after quotations were deleted or filed elsewhere.
void RecountFolders(Database& db, const std::set<std::int32_t>& folderIds);
