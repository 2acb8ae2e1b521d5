#pragma once

#include <QString>

class CommandMap;
class DatabaseSession;
struct PithbookSettings;
struct ViewState;

// What each part of the main window works with: the open database, the
// settings, what the views share, the commands, and the folder where the
// file dialogs of import, export and printing start (the one used last). The main window owns
// them all and hands this to every part's controller.
struct PartContext {
    DatabaseSession& session;
    PithbookSettings& settings;
    ViewState& view;
    CommandMap& commands;
    QString& fileFolder;
};
