#pragma once

class CommandMap;
class DatabaseSession;
struct PithbookSettings;
struct ViewState;

// What each part of the main window works with: the open database, the
// settings, what the views share, and the commands. The main window owns
// them all and hands this to every part's controller.
struct PartContext {
    DatabaseSession& session;
    PithbookSettings& settings;
    ViewState& view;
    CommandMap& commands;
};
