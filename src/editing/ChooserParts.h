#pragma once

#include "ui/WindowPlace.h"

#include <QTreeView>

class QPushButton;
class SettingsStore;

// A chooser's list or tree. Nothing is focused until the person moves to a
// row or a search finds one: unlike Qt's views, taking the keyboard focus
// does not make the first row the current one, so OK cannot take a row
// nobody picked.
class ChooserTreeView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// The place of a chooser in the settings subkey `subkey` of `store`; a null
// store reads and writes nothing.
WindowPlace ChooserPlace(SettingsStore* store, const char* subkey);

// A help button without caption that shows `topic`.
QPushButton* ChooserHelpButton(QWidget* parent, const QString& objectName, const QString& topic);
