#include "DatabaseMerge.h"

#include "DatabaseFiles.h"
#include "Win1252.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace DatabaseMerge
{
namespace
{

QByteArray folded(QByteArrayView bytes)
{
    return Win1252::toUpperAZ(bytes);
}

// How a database names what a quotation points at, whatever its ids.
class Names
{
public:
    // With `sameAs`, authors found on the other side (`other`) go by the
    // other side's names there.
    explicit Names(const Database& db, const QHash<std::int32_t, std::int32_t>* sameAs = nullptr,
                   const Database* other = nullptr)
        : m_db(db), m_sameAs(sameAs), m_other(other)
    {
    }

    QByteArray author(std::int32_t id) const
    {
        const Database* db = &m_db;
        if (m_sameAs && m_sameAs->contains(id)) {
            db = m_other;
            id = m_sameAs->value(id);
        }
        const int i = db->FindAuthorById(id);
        if (i < 0)
            return "#" + QByteArray::number(id); // an author no record names
        const AuthorRecord& a = db->authors[i];
        return folded(a.Surname.view()) + '\x1f' + folded(a.FirstName.view());
    }
    // The folder's path below the root, names folded; empty for the root
    // and for folders the tree lacks.
    QByteArray folder(std::int32_t id) const
    {
        QByteArray path;
        for (const FolderNode* n = m_db.FindFolderNode(id); n && n != m_db.folders.firstNode();
             n = n->parent())
            path.prepend('\x1f' + folded(n->data().Name.view()));
        return path;
    }

private:
    const Database& m_db;
    const QHash<std::int32_t, std::int32_t>* m_sameAs;
    const Database* m_other;
};

QByteArray conflictsPath()
{
    return '\x1f' + folded(ConflictsFolder);
}

// What a quotation is: found again on the other side by this (a digest, so
// that a million quotations are not held twice).
QByteArray identity(const Names& names, const QuoteRecord& q)
{
    QCryptographicHash key(QCryptographicHash::Sha1);
    key.addData(q.Text);
    key.addData(QByteArray('\0' + names.author(q.AuthorId) + '\0' + folded(q.Source.view()) + '\0' +
                           QByteArray::number(q.QuoteYear) + '\0'));
    const double added = q.DateAdded;
    key.addData(QByteArrayView(reinterpret_cast<const char*>(&added), sizeof added));
    return key.result();
}

// Everything a quotation holds, its author and folders by name (the
// conflicts folder left out): equal on both sides when nothing changed.
QByteArray content(const Names& names, const QuoteRecord& q)
{
    QuoteRecord plain = q;
    plain.AuthorId = 0;
    plain.FolderIds.fill(-1);
    plain.Reserved168.fill(0);
    plain.Deleted = 0;
    QByteArray out = SerializeQuoteEntry(plain) + '\0' + names.author(q.AuthorId);
    QList<QByteArray> paths;
    for (std::int32_t id : q.FolderIds)
        if (id > 0)
            if (QByteArray p = names.folder(id);
                !p.isEmpty() && p != conflictsPath() && !paths.contains(p))
                paths << p;
    std::sort(paths.begin(), paths.end());
    for (const QByteArray& p : paths)
        out += '\0' + p;
    return out;
}

struct Side {
    using Version = std::function<const QuoteRecord*(std::size_t)>;
    const Database& db;
    Names names;
    Version versionOf;                        // record i when not as db holds it
    QHash<QByteArray, QList<int>> byIdentity; // in list order
    // The live quotations, or those `includes` names.
    explicit Side(const Database& d, const std::function<bool(std::size_t)>& includes = {},
                  const QHash<std::int32_t, std::int32_t>* sameAs = nullptr,
                  const Database* other = nullptr, Version version = {})
        : db(d), names(d, sameAs, other), versionOf(std::move(version))
    {
        for (std::size_t i = 0; i < db.quotes.size(); ++i)
            if (includes ? includes(i) : db.quotes[i].isLive())
                byIdentity[identity(names, record(i))].append(int(i));
    }
    const QuoteRecord& record(std::size_t i) const
    {
        const QuoteRecord* then = versionOf ? versionOf(i) : nullptr;
        return then ? *then : db.quotes[i];
    }
    QByteArray contentOf(int i) const { return content(names, record(std::size_t(i))); }
};

class Merger
{
public:
    Merger(Database& ours, const Database& theirs, const EarlierState& base)
        : m_ours(ours), m_theirs(theirs), m_base(base)
    {
    }

    Report run()
    {
        mapFolders();
        mapAuthors();
        const Side theirs(m_theirs, {}, &m_authorOf, &m_ours);
        std::optional<Side> base;
        // The earlier state's authors go by this side's names where this side
        // still has their ids (a rename here is not a change of its quotations).
        QHash<std::int32_t, std::int32_t> baseSame;
        if (m_base.db)
            for (const AuthorRecord& a : m_base.db->authors.items())
                if (a.isLive() && m_ours.FindAuthorById(a.AuthorId) >= 0)
                    baseSame.insert(a.AuthorId, a.AuthorId);
        if (m_base.db)
            base.emplace(*m_base.db, m_base.includes, &baseSame, &m_ours, m_base.versionThen);
        QHash<QByteArray, QList<int>> ours;
        {
            const Names names(m_ours);
            for (std::size_t i = 0; i < m_ours.quotes.size(); ++i)
                if (m_ours.quotes[i].isLive())
                    ours[identity(names, m_ours.quotes[i])].append(int(i));
        }
        QList<QByteArray> keys = ours.keys();
        for (auto it = theirs.byIdentity.cbegin(); it != theirs.byIdentity.cend(); ++it)
            if (!ours.contains(it.key()))
                keys << it.key();
        std::sort(keys.begin(), keys.end()); // the same order whatever the hashes
        for (const QByteArray& key : keys)
            mergeOne(ours.value(key), theirs, theirs.byIdentity.value(key), base ? &*base : nullptr,
                     key);
        if (m_report.changed())
            recount();
        return m_report;
    }

private:
    void mapFolders()
    {
        m_theirs.folders.forEachPreOrder([this](FolderNode* node) {
            if (node == m_theirs.folders.firstNode()) {
                m_folderOf.insert(node->data().FolderId, m_ours.folders.firstNode());
                return;
            }
            FolderNode* parent =
                node->parent() ? m_folderOf.value(node->parent()->data().FolderId) : nullptr;
            if (node->parent() && !parent)
                return; // below a folder that could not be mapped
            const QByteArray name = folded(node->data().Name.view());
            FolderNode* found = nullptr;
            const int count = parent ? parent->childCount() : m_ours.folders.topLevelCount();
            for (int i = 0; i < count && !found; ++i) {
                FolderNode* c = parent ? parent->child(i) : m_ours.folders.topLevel(i);
                if (folded(c->data().Name.view()) == name)
                    found = c;
            }
            if (!found) {
                const std::int32_t id = m_ours.AddFolderNode(parent, node->data().Name.view());
                found = m_ours.FindFolderNode(id);
                FolderRecord& d = m_ours.folders.edit(found);
                d.IconIndex = node->data().IconIndex;
                d.FlagMarker = node->data().FlagMarker;
                d.TextColor = node->data().TextColor;
                m_ours.TreeModified = true;
                ++m_report.foldersAdded;
            }
            m_folderOf.insert(node->data().FolderId, found);
        });
    }

    // Their authors are found here by name, or added here with an id of
    // this side's when a quotation taken in needs them.
    // An author of the same id whose name differs is the same author renamed
    // on one side when the earlier state had that id already; without an
    // earlier state it may be another author both sides gave one id.
    void mapAuthors()
    {
        for (const AuthorRecord& a : m_theirs.authors.items()) {
            if (!a.isLive())
                continue;
            if (const int i = m_ours.FindAuthorByName(a.Surname.view(), a.FirstName.view()); i >= 0)
                m_authorOf.insert(a.AuthorId, m_ours.authors[i].AuthorId);
            else if (m_base.db && m_base.db->FindAuthorById(a.AuthorId) >= 0 &&
                     m_ours.FindAuthorById(a.AuthorId) >= 0)
                m_authorOf.insert(a.AuthorId, a.AuthorId);
        }
    }

    std::int32_t ourAuthor(std::int32_t theirId)
    {
        if (const auto it = m_authorOf.constFind(theirId); it != m_authorOf.cend())
            return *it;
        AuthorRecord a;
        if (const int i = m_theirs.FindAuthorById(theirId); i >= 0)
            a = m_theirs.authors[i];
        else
            a.Surname.assign("Unknown author " + QByteArray::number(theirId));
        a.AuthorId = m_ours.NewAuthorId();
        a.QuoteCount = 0;
        a.Deleted = 0;
        m_ours.authors.append(a);
        ++m_report.authorsAdded;
        m_authorOf.insert(theirId, a.AuthorId);
        return a.AuthorId;
    }

    // Their quotation as this side holds it: its author and folders by this
    // side's ids.
    QuoteRecord translated(const QuoteRecord& q)
    {
        QuoteRecord out = q;
        out.AuthorId = ourAuthor(q.AuthorId);
        out.FolderIds.fill(-1);
        int slot = 0;
        for (std::int32_t id : q.FolderIds)
            if (id > 0)
                if (const FolderNode* n = m_folderOf.value(id);
                    n && !out.inFolder(n->data().FolderId))
                    out.FolderIds[std::size_t(slot++)] = n->data().FolderId;
        out.Reserved168.fill(0);
        out.Deleted = 0;
        out.TextLength = std::int32_t(out.Text.size());
        return out;
    }

    void fileAsConflict(std::size_t index)
    {
        if (m_conflicts < 0) {
            const std::int32_t found = [this] {
                FolderNode* root = m_ours.folders.firstNode();
                for (int i = 0; root && i < root->childCount(); ++i)
                    if (folded(root->child(i)->data().Name.view()) == folded(ConflictsFolder))
                        return root->child(i)->data().FolderId;
                return std::int32_t(-1);
            }();
            m_conflicts = found >= 0
                              ? found
                              : m_ours.AddFolderNode(m_ours.folders.firstNode(), ConflictsFolder);
            if (found < 0) {
                m_ours.TreeModified = true;
                ++m_report.foldersAdded;
            }
        }
        QuoteRecord& q = m_ours.quotes.edit(index);
        if (q.inFolder(m_conflicts))
            return;
        auto free = std::find_if(q.FolderIds.begin(), q.FolderIds.end(),
                                 [](std::int32_t id) { return id <= 0; });
        if (free == q.FolderIds.end())
            free = q.FolderIds.end() - 1; // every slot taken: the last one makes room
        *free = m_conflicts;
    }

    void mergeOne(QList<int> ours, const Side& theirs, QList<int> theirList, const Side* base,
                  const QByteArray& key)
    {
        const Names ourNames(m_ours);
        const auto ourContent = [&](int i) {
            return content(ourNames, m_ours.quotes[std::size_t(i)]);
        };
        // Equal on both sides: nothing to do.
        for (qsizetype t = 0; t < theirList.size();) {
            const QByteArray c = theirs.contentOf(theirList[t]);
            const auto same =
                std::find_if(ours.begin(), ours.end(), [&](int o) { return ourContent(o) == c; });
            if (same != ours.end()) {
                ours.erase(same);
                theirList.removeAt(t);
            } else {
                ++t;
            }
        }
        QList<QByteArray> earlier; // the earlier state's versions, by content
        if (base)
            for (int b : base->byIdentity.value(key))
                earlier << base->contentOf(b);
        const auto takeEarlier = [&earlier](const QByteArray& c) { return earlier.removeOne(c); };
        // Matched in list order, changed on one side or both.
        const qsizetype pairs = std::min(ours.size(), theirList.size());
        for (qsizetype k = 0; k < pairs; ++k) {
            const int o = ours[k];
            const QuoteRecord& t = m_theirs.quotes[std::size_t(theirList[k])];
            if (takeEarlier(ourContent(o))) { // changed there only: taken
                m_ours.quotes.edit(std::size_t(o)) = translated(t);
                ++m_report.quotesChanged;
            } else if (!takeEarlier(theirs.contentOf(theirList[k]))) { // changed both ways
                m_ours.quotes.push_back(translated(t));
                fileAsConflict(std::size_t(o));
                fileAsConflict(m_ours.quotes.size() - 1);
                ++m_report.conflicts;
            }
        }
        // Only there: added there, or deleted here (then it stays deleted
        // unless it was changed there since).
        for (qsizetype k = pairs; k < theirList.size(); ++k) {
            if (takeEarlier(theirs.contentOf(theirList[k])))
                continue;
            m_ours.quotes.push_back(translated(m_theirs.quotes[std::size_t(theirList[k])]));
            ++m_report.quotesAdded;
        }
        // Only here: added here, or deleted there (deleted here too when it
        // was not changed here since).
        for (qsizetype k = pairs; k < ours.size(); ++k) {
            if (!takeEarlier(ourContent(ours[k])))
                continue;
            m_ours.quotes.setDeleted(std::size_t(ours[k]), 1);
            ++m_report.quotesDeleted;
        }
    }

    // The counts the authors and folders keep of their live quotations.
    void recount()
    {
        QHash<std::int32_t, int> byAuthor, byFolder;
        for (const QuoteRecord& q : m_ours.quotes) {
            if (!q.isLive())
                continue;
            ++byAuthor[q.AuthorId];
            for (std::size_t s = 0; s < q.FolderIds.size(); ++s)
                if (q.FolderIds[s] > 0 && std::find(q.FolderIds.begin(), q.FolderIds.begin() + s,
                                                    q.FolderIds[s]) == q.FolderIds.begin() + s)
                    ++byFolder[q.FolderIds[s]];
        }
        for (int i = 0; i < m_ours.authors.size(); ++i) {
            const AuthorRecord& a = m_ours.authors[i];
            if (a.isLive() && a.QuoteCount != byAuthor.value(a.AuthorId))
                m_ours.authors.edit(i).QuoteCount = byAuthor.value(a.AuthorId);
        }
        for (FolderNode* n : m_ours.folders.preOrder())
            if (n->data().FolderId > 0 &&
                n->data().QuoteCount != byFolder.value(n->data().FolderId))
                m_ours.folders.edit(n).QuoteCount = byFolder.value(n->data().FolderId);
        m_ours.QuotesReplaced();
    }

    Database& m_ours;
    const Database& m_theirs;
    const EarlierState& m_base;
    Report m_report;
    QHash<std::int32_t, FolderNode*> m_folderOf;  // their folder id: our folder
    QHash<std::int32_t, std::int32_t> m_authorOf; // their author id: ours
    std::int32_t m_conflicts = -1;                // our "Merge conflicts" folder
};

QString counted(int n, const char* one, const char* many)
{
    return QCoreApplication::translate("DatabaseMerge", n == 1 ? one : many).arg(n);
}

} // namespace

QString Report::summary() const
{
    QStringList parts;
    if (quotesAdded)
        parts << counted(quotesAdded, QT_TRANSLATE_NOOP("DatabaseMerge", "%1 quotation"),
                         QT_TRANSLATE_NOOP("DatabaseMerge", "%1 quotations"));
    if (authorsAdded)
        parts << counted(authorsAdded, QT_TRANSLATE_NOOP("DatabaseMerge", "%1 author"),
                         QT_TRANSLATE_NOOP("DatabaseMerge", "%1 authors"));
    if (foldersAdded)
        parts << counted(foldersAdded, QT_TRANSLATE_NOOP("DatabaseMerge", "%1 folder"),
                         QT_TRANSLATE_NOOP("DatabaseMerge", "%1 folders"));
    QStringList sentences;
    if (!parts.isEmpty()) {
        const QString last = parts.takeLast();
        sentences << QCoreApplication::translate("DatabaseMerge", "%1 came from another copy")
                         .arg(parts.isEmpty()
                                  ? last
                                  : parts.join(QStringLiteral(", ")) +
                                        QCoreApplication::translate("DatabaseMerge", " and ") +
                                        last);
    }
    if (quotesChanged)
        sentences << counted(
            quotesChanged,
            QT_TRANSLATE_NOOP("DatabaseMerge", "%1 quotation was changed as in another copy"),
            QT_TRANSLATE_NOOP("DatabaseMerge", "%1 quotations were changed as in another copy"));
    if (quotesDeleted)
        sentences << counted(
            quotesDeleted,
            QT_TRANSLATE_NOOP("DatabaseMerge", "%1 quotation was deleted as in another copy"),
            QT_TRANSLATE_NOOP("DatabaseMerge", "%1 quotations were deleted as in another copy"));
    if (conflicts)
        sentences << counted(
            conflicts,
            QT_TRANSLATE_NOOP("DatabaseMerge",
                              "%1 quotation changed both here and there is kept in both "
                              "versions (folder \"Merge conflicts\")"),
            QT_TRANSLATE_NOOP("DatabaseMerge",
                              "%1 quotations changed both here and there are kept in both "
                              "versions (folder \"Merge conflicts\")"));
    if (sentences.isEmpty())
        return QCoreApplication::translate("DatabaseMerge", "Nothing new came from the other copy");
    return sentences.join(QStringLiteral("; ")) + QLatin1Char('.');
}

Report Merge(Database& ours, const Database& theirs, const EarlierState& base)
{
    return Merger(ours, theirs, base).run();
}

Report Merge(Database& ours, const Database& theirs, const Database* base)
{
    return Merge(ours, theirs, EarlierState{base, {}, {}});
}

} // namespace DatabaseMerge
