#pragma once

#include <cstddef>

class DatabaseSession;

// Before a change of many records (an import, removing all quotations, those
// of an author, deleting a folder that holds quotations): a backup of the
// open database. When none can be made the user is told why and asked
// whether to go on; true means go on with the change.
bool BackUpBeforeBulkChange(DatabaseSession& session);

// Deleting or moving more quotations than this at once is a change of many.
inline constexpr std::size_t ManyQuotations = 10;

// BackUpBeforeBulkChange when a change touches more than ManyQuotations;
// true (go on) without a backup for fewer.
bool BackUpBeforeChangeOf(DatabaseSession& session, std::size_t quotations);

// The help page about backups.
inline constexpr char BackupsHelpTopic[] = "Using Pithbook\\Backups.htm";
