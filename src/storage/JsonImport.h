#pragma once

#include "Database.h"
#include "QuoteImport.h"

#include <QByteArrayView>

// The JSON document `pithbook-cli export` writes, read back whole: every
// quotation with all its fields, every author, the folder tree.
//
// Folders are matched by their path from the top folder (names compared
// A to Z without case) and made where missing, keeping the id the file
// gives them when no folder and no quotation has it yet; a folder takes the
// file's look (expanded, flag, icon, colour), and its count (a cache of the
// quotations last listed in it) is added to the folder's own. The
// file's top folder is the database's. Authors are matched by name
// against the authors the database held before (so two authors of one
// name in the file stay two) and made where missing, keeping their id
// when no author and no quotation has it yet. A quotation's folder slots
// are mapped to the folders found or made (a slot naming a folder the file
// lacks becomes empty); an author id the file lacks gives the author
// "Unknown". Nothing changes until the whole document has been read and
// checked.
ImportReport ImportJsonExport(Database& db, QByteArrayView bytes,
                              const ImportProgress& progress = {});
