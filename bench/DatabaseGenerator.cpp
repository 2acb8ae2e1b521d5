/*
 * Fills a Database with pseudo-random folders, authors and quotations, and keeps such a database
 * on disk for reuse. GenerateDatabase takes its draws from one generator seeded by the options, so
 * adding, dropping or moving a draw changes the data that follows it. Folders and authors are made
 * before the quotations, which pick theirs from those lists. EnsureGeneratedDatabase compares a
 * tag file with the options: on a match it generates nothing, otherwise it writes the database
 * files first and the tag after them.
 */
#include "DatabaseGenerator.h"

#include "storage/DatabaseDir.h"
#include "storage/TDateTime.h"

#include <QDir>
#include <QFile>

#include <random>

namespace
{

// One byte per character, as in Windows-1252, where \xE9 is e acute and \x9C the oe ligature. A
// literal has to be split after an escape when the next letter is a hex digit, as the e after \xDF
// and the a after \xE7 are, or the letter would be read as part of the escape.
const char* const kWords[] = {"the",
                              "of",
                              "and",
                              "a",
                              "to",
                              "in",
                              "is",
                              "you",
                              "that",
                              "it",
                              "he",
                              "was",
                              "for",
                              "on",
                              "are",
                              "as",
                              "with",
                              "his",
                              "they",
                              "I",
                              "at",
                              "be",
                              "this",
                              "have",
                              "from",
                              "or",
                              "one",
                              "had",
                              "by",
                              "word",
                              "but",
                              "not",
                              "what",
                              "all",
                              "were",
                              "we",
                              "when",
                              "your",
                              "can",
                              "said",
                              "there",
                              "use",
                              "an",
                              "each",
                              "which",
                              "she",
                              "do",
                              "how",
                              "their",
                              "if",
                              "will",
                              "up",
                              "other",
                              "about",
                              "out",
                              "many",
                              "then",
                              "them",
                              "these",
                              "so",
                              "some",
                              "her",
                              "would",
                              "make",
                              "like",
                              "him",
                              "into",
                              "time",
                              "has",
                              "look",
                              "two",
                              "more",
                              "write",
                              "go",
                              "see",
                              "number",
                              "no",
                              "way",
                              "could",
                              "people",
                              "my",
                              "than",
                              "first",
                              "water",
                              "been",
                              "call",
                              "who",
                              "oil",
                              "its",
                              "now",
                              "find",
                              "love",
                              "life",
                              "truth",
                              "wisdom",
                              "courage",
                              "friendship",
                              "happiness",
                              "beauty",
                              "justice",
                              "freedom",
                              "knowledge",
                              "virtue",
                              "patience",
                              "silence",
                              "memory",
                              "night",
                              "morning",
                              "\xE9t\xE9",
                              "caf\xE9",
                              "na\xEFve",
                              "\x9C"
                              "uvre",
                              "Stra\xDF"
                              "e",
                              "\xE0",
                              "fa\xE7"
                              "ade",
                              "Ni\xF1o"};

const char* const kSurnames[] = {"Smith",     "Aurelius",  "Hugo",      "Wilde",  "Twain",
                                 "Seneca",    "Austen",    "Tolstoy",   "Goethe", "Cervantes",
                                 "Dickinson", "Confucius", "Montaigne", "Pascal", "\xC9luard",
                                 "Bront\xEB", "Camus",     "Orwell"};
// The empty entry leaves about one author in 18 without a first name.
const char* const kFirstNames[] = {"John",   "Marcus", "Victor", "Oscar",     "Mark",   "Lucius",
                                   "Jane",   "Leo",    "Johann", "Miguel",    "Emily",  "",
                                   "Michel", "Blaise", "Paul",   "Charlotte", "Albert", "George"};
// Three of the seven entries are empty, so about 43% of the quotations name no font.
const char* const kFonts[] = {"", "", "", "Georgia", "Times New Roman", "Verdana", "DejaVu Serif"};

template <typename T, std::size_t N> const T& pick(const T (&items)[N], std::mt19937& rng)
{
    // Both bounds of the distribution are inclusive, hence N - 1. N is deduced from the array, so
    // a list can grow without a change here.
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

// Appends words and separators until the length is reached, then cuts the text to exactly that
// length, which may fall inside a word. A length of 0 gives an empty text.
QByteArray makeText(std::mt19937& rng, int length)
{
    QByteArray text;
    // The last round starts at length - 1 at the latest and adds at most a ten-letter word and a
    // two-byte separator, so the text overshoots by no more than 11 bytes.
    text.reserve(length + 16);
    bool startOfSentence = true;
    while (text.size() < length) {
        QByteArray w = pick(kWords, rng);
        // The cast to uchar makes the byte 0xE9 the character U+00E9, whose capital is 0xC9; as a
        // signed char it would be a negative number.
        if (startOfSentence && !w.isEmpty())
            w[0] = char(QChar::toUpper(uchar(w[0])));
        text += w;
        const int r = int(rng() % 20);
        startOfSentence = r == 0;
        // Of the 20 values of r, 0 ends the sentence, 1 gives a comma and 2 a line break, though
        // only in a text already longer than 200 bytes; the rest give a space.
        text += r == 0 ? ". " : (r == 1 ? ", " : (r == 2 && text.size() > 200 ? "\r\n" : " "));
    }
    text.truncate(length);
    return text;
}

// A new field of GeneratorOptions has to be added here too, or two databases that differ only in
// that field would pass for the same.
QString optionsTag(const GeneratorOptions& o)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(o.quotes)
        .arg(o.authors)
        .arg(o.folders)
        .arg(o.minText)
        .arg(o.maxText)
        .arg(o.seed);
}

} // namespace

void GenerateDatabase(Database& db, const GeneratorOptions& o)
{
    std::mt19937 rng(o.seed);
    db.clear();
    db.buildDefaultTree();

    // Folders: ten children per folder, level by level, until the count is
    // reached: with the root that makes a tree four levels deep.
    std::vector<FolderNode*> level{db.folders.firstNode()};
    // Never empty, even when no folder is added below, so the modulo that picks a quotation's
    // folder has a divisor of at least 1.
    std::vector<std::int32_t> folderIds{101};
    int made = 1; // "Folder 1"
    // With 1000 folders asked for, the levels add 10, 100 and 889, and the fourth is not needed.
    // Four full levels end at 1 + 10 + 100 + 1000 + 10000 = 11111 folders, however many more are
    // asked for.
    for (int depth = 1; depth <= 4 && made < o.folders; ++depth) {
        std::vector<FolderNode*> next;
        const int perParent = 10;
        for (FolderNode* parent : level) {
            for (int i = 0; i < perParent && made < o.folders; ++i, ++made) {
                const QByteArray name =
                    QByteArray(pick(kWords, rng)) + ' ' + QByteArray::number(made);
                const std::int32_t id = db.AddFolderNode(parent, name);
                folderIds.push_back(id);
                // These pointers become the parents of the next level, so they must stay valid
                // while more nodes are added to the tree.
                next.push_back(db.FindFolderNode(id));
            }
        }
        level = std::move(next);
    }

    db.authors.reserve(o.authors);
    for (int i = 0; i < o.authors; ++i) {
        AuthorRecord a;
        a.AuthorId = db.NewAuthorId();
        // The running number keeps the surnames distinct although the name list is short.
        a.Surname.assign(QByteArray(pick(kSurnames, rng)) + ' ' + QByteArray::number(i));
        a.FirstName.assign(pick(kFirstNames, rng));
        // Two authors in three get 0, the others a day from -20000 to 19999. The draw becomes a
        // double before the subtraction, since it is unsigned and would wrap around below zero.
        a.BirthDate = (rng() % 3) ? 0 : double(rng() % 40000) - 20000;
        db.authors.append(a);
    }

    db.quotes.reserve(std::size_t(o.quotes));
    // The distribution requires minText to be no greater than maxText.
    std::uniform_int_distribution<int> textLength(o.minText, o.maxText);
    for (int i = 0; i < o.quotes; ++i) {
        QuoteRecord q;
        q.FolderIds.fill(-1);
        // One to three slots are filled and the others stay at -1. The draws are independent, so
        // two slots may name the same folder.
        const int slots = 1 + int(rng() % 3);
        for (int s = 0; s < slots; ++s)
            q.FolderIds[std::size_t(s)] = folderIds[rng() % folderIds.size()];
        q.AuthorId = db.authors[int(rng() % std::uint32_t(o.authors ? o.authors : 1))].AuthorId;
        q.Text = makeText(rng, textLength(rng));
        q.Source.assign(QByteArray(pick(kWords, rng)) + " " + pick(kWords, rng));
        // A whole day from 40000 to 48999 plus a time as a fraction of a day: second 43200 of
        // 86400 gives .5.
        q.DateAdded = 40000 + double(rng() % 9000) + double(rng() % 86400) / 86400.0;
        // From -1000 to 2999; the cast to int comes first so that the subtraction can go below
        // zero.
        q.QuoteYear = int(rng() % 4000) - 1000;
        // From -1 to 100, both included.
        q.Rating = int(rng() % 102) - 1;
        q.IconIndex = int(rng() % 21);
        q.Favorite = (rng() % 10) == 0;
        q.FontName.assign(pick(kFonts, rng));
        // Three in four get 0, the others a size from 8 to 27.
        q.FontSize = (rng() % 4) ? 0 : 8 + int(rng() % 20);
        q.Italic = (rng() % 7) == 0;
        q.Bold = (rng() % 9) == 0;
        q.TextColor = (rng() % 5) ? 0 : TColor(rng() & 0xFFFFFF);
        db.quotes.push_back(std::move(q));
    }
}

QString EnsureGeneratedDatabase(const QString& dir, const GeneratorOptions& options)
{
    const QString tagPath = QDir(dir).filePath(QStringLiteral(".generated"));
    QFile tag(tagPath);
    // The tag alone is not enough: the directory must also hold a database, so one whose files
    // were deleted is generated again.
    if (IsDatabaseDir(dir) && tag.open(QIODevice::ReadOnly) &&
        QString::fromUtf8(tag.readAll()) == optionsTag(options))
        return dir;
    // QFile refuses to open a file that is already open, and the tag may still be open for reading
    // when its text did not match.
    tag.close();
    QDir().mkpath(dir);
    Database db;
    GenerateDatabase(db, options);
    if (!WriteDatabaseFiles(dir, db).ok())
        qFatal("cannot write the generated database to %s", qPrintable(dir));
    // Written only after the files, so a failed write never leaves a tag with these options. If
    // the tag can't be written, the next call generates the database again.
    if (tag.open(QIODevice::WriteOnly))
        tag.write(optionsTag(options).toUtf8());
    return dir;
}
