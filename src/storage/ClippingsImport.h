#pragma once

#include "IncomingQuotes.h"
#include "QuoteImport.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

// The clippings file of an e-reader ("My Clippings.txt"): entries ending in
// a line of ten "=", each a title line "Title (Author)" or
// "Title (Surname, First)", a line of what the entry is and when it was
// made ("- Your Highlight on page 3 | Location 40-42 | Added on Sunday,
// 14 May 2017 10:34:12"), an empty line and the text. UTF-8 with or
// without byte-order marks (some readers put one before every title), lines
// ending in LF or CR LF.

struct Clipping {
    enum class Kind { Highlight, Note, Bookmark };
    Kind kind = Kind::Highlight;
    QString title;
    QString surname, firstName; // empty when the title line names nobody
    QString text;               // lines joined by LF
    TDateTime added = 0;        // 0 when the date could not be read
};

// Every entry of the file, in order. An entry without a title line is
// left out.
std::vector<Clipping> ParseClippings(QStringView text);

// "Title (Author)": the title and the author's names; the author is the
// last bracketed part (brackets inside it are allowed).
void SplitClippingTitle(QStringView line, QString& title, QString& surname, QString& firstName);

// The date and time of a meta line, from its part after the last " | ":
// English month names, full or cut to three letters, in either order with
// the day ("14 May 2017", "May 14, 2017"), a time "10:34" or "10:34:12"
// with an optional AM or PM. 0 when no whole date is found.
TDateTime ParseClippingDate(QStringView meta);

struct ClippingsOptions {
    // The folder every highlight goes into; -1: a folder named after its
    // book, under `parentFolder` below the top folder (both made as needed).
    std::int32_t targetFolderId = -1;
    QString parentFolder = QStringLiteral("Clippings");
    TDateTime now = 0; // for a date that cannot be read
};

// Each highlight becomes a quotation: the book's title its source, the
// author found or made by name, the clipping's date its date added. Notes
// and bookmarks are counted and left out (a quotation has no field for a
// note). A highlight whose text and source a quotation already has is
// left out too. Nothing changes until the whole file has been read; the
// progress may cancel before then.
ImportReport ImportClippings(Database& db, QByteArrayView bytes, const ClippingsOptions& options,
                             const ImportProgress& progress = {});
