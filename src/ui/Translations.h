#pragma once

#include <QLocale>

class QCoreApplication;

// Puts the program's texts, and Qt's own (the buttons of standard dialogs),
// into the first of the locale's languages a translation exists for; English
// stays when there is none. Returns whether the program's own were found.
bool InstallTranslations(QCoreApplication& app, const QLocale& locale = QLocale());
