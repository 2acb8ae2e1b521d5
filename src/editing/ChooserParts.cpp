/*
 * Supplies what a chooser dialog needs: a tree that takes the keyboard focus without picking a
 * row, a stored window place and a help button.
 */
#include "ChooserParts.h"

#include "session/Settings.h"
#include "ui/HelpWindow.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPushButton>

void ChooserTreeView::focusInEvent(QFocusEvent* event)
{
    // Must be read before the base call, which may make the first row current. A row that was
    // already current is kept.
    const bool hadCurrent = currentIndex().isValid();
    QTreeView::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid() && selectionModel())
        selectionModel()->clearCurrentIndex();
}

WindowPlace ChooserPlace(SettingsStore* store, const char* subkey)
{
    return WindowPlace::inSettings(store, QString::fromLatin1(subkey));
}

QPushButton* ChooserHelpButton(QWidget* parent, const QString& objectName, const QString& topic)
{
    auto* button = new QPushButton(QIcon(QStringLiteral(":/share/icons/ui/help-button.svg")),
                                   QString(), parent);
    button->setObjectName(objectName);
    button->setToolTip(QCoreApplication::translate("ChooserParts", "Help"));
    // Otherwise the button would become the dialog's default while focused, and Enter would open
    // the help.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, parent, [topic] { ShowHelpTopic(topic); });
    return button;
}
