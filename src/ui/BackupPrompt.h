#pragma once

class DatabaseSession;

// Before a change of many records (an import, removing all quotations, those
// of an author, deleting a folder that holds quotations): a backup of the
// open database. When none can be made the user is told why and asked
// whether to go on; true means go on with the change.
bool BackUpBeforeBulkChange(DatabaseSession& session);

// The help page about backups.
inline constexpr char BackupsHelpTopic[] = "Using Pithbook\\Backups.htm";
