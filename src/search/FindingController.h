#pragma once

#include "ui/PartContext.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QWidget;
class SettingsStore;
class SearchWindow;
struct RandomQuote;

// Finding: the advanced search window (made on first use, kept until
// closed), the random quotation, at a command and at the start, and the
// duplicate quotations.
class FindingController : public QObject
{
    Q_OBJECT
public:
    struct Services {
        // What the quick search box holds: the search window starts from it.
        std::function<QString()> quickSearchText;
        // Asks for a folder to search in, starting at `current`: its id and name.
        std::function<std::optional<std::pair<std::int32_t, QString>>(QWidget* parent,
                                                                       std::int32_t current)>
            chooseFolder;
    };
    FindingController(const PartContext& context, SettingsStore* store, Services services,
                      QWidget* window);

    void openSearchForm();
    SearchWindow* searchForm() const;
    // Shows a random quotation in its window; nothing when there is none.
    void showRandomQuote();
    // At the window's first showing: the random quotation when the settings
    // ask for it, once the start's database is in (`opened` tells whether it is).
    void randomQuoteAtStartup(bool opened);
    // Tools > Find Duplicate Quotations.
    void findDuplicates();
    // The main window closes: so does the search window.
    void closeWindows();

Q_SIGNALS:
    // A hit of the search was chosen: its folder and row are to be focused,
    // with the text highlighted in the preview.
    void hitChosen(std::int32_t folderId, int quoteIndex, const QString& searchText);

private:
    // One live quotation drawn at random, with its author name and source;
    // empty text when there is none.
    RandomQuote pickRandomQuote();

    PartContext m_context;
    SettingsStore* m_store;
    Services m_services;
    QWidget* m_window;
    QPointer<SearchWindow> m_searchForm;
};
