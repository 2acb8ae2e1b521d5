#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The program's preferences: one store over QSettings, the table of every
// value of the main key with its type and default, and reading and writing
// them as a whole.

namespace SettingsKeys
{
// Key paths as the registry spells them; in the INI file they are group paths.
inline constexpr char Main[] = "Software\\Pithbook";
inline constexpr char QuoteForm[] = "Software\\Pithbook\\QuoteForm";
inline constexpr char AuthorForm[] = "Software\\Pithbook\\AuthorForm";
inline constexpr char ChooseAuthorForm[] = "Software\\Pithbook\\ChooseAuthorForm";
inline constexpr char ChooseCateg[] = "Software\\Pithbook\\ChooseCateg";
inline constexpr char ChooseDBForm[] = "Software\\Pithbook\\ChooseDBForm";
inline constexpr char Search[] = "Software\\Pithbook\\Search";
inline constexpr char ImportForm[] = "Software\\Pithbook\\ImportForm";
inline constexpr char RandQuoteForm[] = "Software\\Pithbook\\RandQuoteForm";
inline constexpr char PrintPreview[] = "Software\\Pithbook\\PrintPreview";
} // namespace SettingsKeys

// Where the settings live. On Windows the registry of the current user
// (HKEY_CURRENT_USER\Software\Pithbook); elsewhere the INI file
// $XDG_CONFIG_HOME/Pithbook/Pithbook.ini, in which the key paths become group
// paths ("Software/Pithbook"). Value names are kept as they are.
//
// The store holds no open handle: each operation opens the settings afresh, so
// that the status of a write tells about that write alone (QSettings keeps the
// first error it met for the life of the object).
class SettingsStore
{
public:
    // With `iniPath`, the store is that INI file on every platform.
    explicit SettingsStore(const QString& iniPath = QString());

    // $XDG_CONFIG_HOME/Pithbook/Pithbook.ini (~/.config when unset).
    static QString defaultIniPath();

    bool isIniFile() const { return !m_iniPath.isEmpty(); }
    // The INI file's path, or the registry key, for messages.
    QString location() const;

    // The settings with no group set; key paths use '/' as QSettings wants.
    std::unique_ptr<QSettings> open() const;
    // "Software\Pithbook\ChooseDBForm" -> "Software/Pithbook/ChooseDBForm".
    static QString groupPath(const QString& keyPath);

    bool keyExists(const QString& keyPath) const;
    // The names of the subkeys of a key, in the order the store returns them.
    QStringList subkeyNames(const QString& keyPath) const;

    // Values under a subkey such as SettingsKeys::ChooseDBForm. Reads give
    // nothing when the value is absent or not of the type asked for. Writes
    // store at once and return false when the store could not be written.
    std::optional<int> readSubkeyInt(const QString& subkey, const QString& name) const;
    std::optional<bool> readSubkeyBool(const QString& subkey, const QString& name) const;
    std::optional<QString> readSubkeyString(const QString& subkey, const QString& name) const;
    bool writeSubkeyInt(const QString& subkey, const QString& name, int value);
    bool writeSubkeyBool(const QString& subkey, const QString& name, bool value);
    bool writeSubkeyString(const QString& subkey, const QString& name, const QString& value);

    // A history list kept as a count value plus one string per entry whose
    // name is `itemPrefix` followed by the entry's number 0, 1, 2 ...
    // ("MRU.SourceItems" / "MRU.Source0"...). Missing entries are skipped.
    QStringList readSubkeyList(const QString& subkey, const QString& countName,
                               const QString& itemPrefix) const;
    bool writeSubkeyList(const QString& subkey, const QString& countName, const QString& itemPrefix,
                         const QStringList& items);

private:
    QString m_iniPath;
};

// ---- the values of the main key ----------------------------------------------

inline constexpr int QuoteListColumns = 13;
inline constexpr int AuthorListColumns = 2;
inline constexpr int RatingColourBands = 10;

// The system's window-text colour as a stored colour value: a system colour
// has the high bit set and its index (8, window text) in the low byte, where
// an ordinary colour holds 0x00BBGGRR. Stored in the
// settings as this 32-bit signed integer; the drawing code maps it to the
// palette's text colour.
inline constexpr int clWindowText = int(0x80000008u); // -2147483640

// One member per value of the main key, named after the value. A new object
// holds every default (taken from MainKeyTable()).
struct PithbookSettings {
    PithbookSettings();

    bool MainWindowMaximized{};
    int MainWindowTop{};
    int MainWindowLeft{};
    int MainWindowWidth{};
    int MainWindowHeight{};
    int ViewButtontag{};
    int LastHClientWidth{};
    int LastHClientHeight{};
    int LastVClientWidth{};
    int LastVClientHeight{};
    int LastHX{};
    int LastHY{};
    int LastVX{};
    int LastVY{};
    int LastVstWidth{};
    int LastVstHeight{};
    bool showhints{};
    bool shownavtoolbar{};
    bool RzPanel7visible{};
    bool showsearchstatusbar{};
    bool showmaintoolbar{};
    bool showauthorstoolbar{};
    bool showpreviewtoolbar{};
    bool showfolders{};
    int RzPanel15height{};
    int RzPanel5height{};
    int LastHotIcon{};
    bool OnlyAllowOneInstance{};
    bool RunAtStartUp{};
    bool ShowSplash{};
    bool ShowRandomQuoteAtStartup{};
    bool WarnIfDeleting{};
    bool CanAllowDupTreeNames{};
    bool AutoSortTree{};
    bool AutoScrollNavigatorOnDrag{};
    bool SnapToDesk{};
    int SnapThreshold{};
    bool KeepInsideDesktop{};
    bool AllowFullResizing{};
    bool UseAddURL_hotkey{};
    QString AddURL_hotkeytext;
    bool UseListRatingTextColor{};
    int ListRatingTextColorDef{};
    std::array<int, RatingColourBands> ListRatingTextColor{}; // "ListRatingTextColor00".."09"
    int DataFormatOfDataGrid{};
    int PithTheme{};
    int CurrentFontScaling{};
    int LeftMarginMM{};
    int RightMarginMM{};
    int TopMarginMM{};
    int BottomMarginMM{};
    bool header_showonpage{};
    QString header_text;
    int header_alignment{};
    int header_FontSize{};
    int header_FontColor{};
    QString header_FontName;
    bool header_FontBold{};
    bool header_FontItalic{};
    bool header_FontUnderline{};
    bool header_FontStrikeout{};
    bool footer_showonpage{};
    QString footer_text;
    int footer_alignment{};
    int footer_FontSize{};
    int footer_FontColor{};
    QString footer_FontName;
    bool footer_FontBold{};
    bool footer_FontItalic{};
    bool footer_FontUnderline{};
    bool footer_FontStrikeout{};
    int body_alignment{};
    int body_FontSize{};
    int body_FontColor{};
    QString body_FontName;
    bool body_FontBold{};
    bool body_FontItalic{};
    bool body_FontUnderline{};
    bool body_FontStrikeout{};
    bool StartMinimized{};
    bool MinimizeToTray{};
    int BackupsToKeep{}; // backups kept in each database's backups folder
    int BackupsRoomMB{}; // the room they may take together, in MB; 0: no limit
    QString CurrentDatabaseName;
    QStringList SearchHistory;                       // "MRU.SearchForItems", "MRU.SearchFor0".."n"
    QString LastSearchText;                          // written only
    int qvdtHeaderSortColumn{};                      // -1 = none
    int qvdtHeaderSortDirection{};                   // 0 ascending, 1 descending
    std::array<int, QuoteListColumns> qvdtColWid{};  // "qvdt.ListViewColWid.0".."12"
    std::array<int, QuoteListColumns> qvdtColPos{};  // "qvdt.ListViewColPos.0".."12"
    std::array<bool, QuoteListColumns> qvdtColVis{}; // "qvdt.ListViewColVis.0".."12"
    int vstAuthorsHeaderSortColumn{};
    int vstAuthorsHeaderSortDirection{};
    std::array<int, AuthorListColumns> vstAuthorsColWid{};
    std::array<int, AuthorListColumns> vstAuthorsColPos{};
    std::array<bool, AuthorListColumns> vstAuthorsColVis{};

    bool operator==(const PithbookSettings&) const = default;
};

enum class SettingType { Bool, Int, String, StringList };

using SettingValue = std::variant<bool, int, QString, QStringList>;
// The member of PithbookSettings a value lives in.
using SettingField = std::variant<bool*, int*, QString*, QStringList*>;

// One value of the main key.
struct SettingDef {
    enum Flag {
        // Read and written only while the main window is not maximized.
        WindowGeometry = 1,
        // Written at exit, never read back.
        WriteOnly = 2,
    };

    QString name; // the value's name as stored
    SettingValue defaultValue;
    int flags = 0;
    QString itemPrefix; // StringList only: entries are itemPrefix + 0, 1, 2 ...
    std::function<SettingField(PithbookSettings&)> field;

    // SettingType follows the order of the alternatives of SettingValue.
    SettingType type() const { return SettingType(defaultValue.index()); }
    SettingValue get(const PithbookSettings& s) const;
    void set(PithbookSettings& s, const SettingValue& v) const;
};

// Every value of the main key with its name, type (that of its default) and
// default, in the order they are read and written.
const std::vector<SettingDef>& MainKeyTable();
const SettingDef* FindSetting(const QString& name);

// Reads every value of the main key that is present into `s`, which should
// hold the defaults. A value of the wrong type keeps its default and yields
// one plain message; the other values are still read. Nothing is ever thrown.
QStringList LoadSettings(const SettingsStore& store, PithbookSettings& s);

struct SettingsSaveResult {
    bool ok = true;       // the settings themselves were written
    QStringList messages; // plain sentences for the user, to be shown once
};

// Updates the start-at-login entry from RunAtStartUp, then writes every value
// of the main key. While maximized, the window position and size and the four
// client sizes are left as stored. Values are never deleted.
// `autostartArguments`: what the program started at log-in is given (the
// --data-dir this run was given, say).
SettingsSaveResult SaveSettings(SettingsStore& store, const PithbookSettings& s,
                                const QStringList& autostartArguments = {});

// The two values the program entry needs before anything else.
struct EntrySettings {
    bool ShowSplash = true;
    bool OnlyAllowOneInstance = true; // on a first run; off when settings exist without it
};
EntrySettings ReadEntrySettings(const SettingsStore& store);
