/*
 * Loads Qt's catalogue and the program's for the locale and installs them; only the second decides
 * the result.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallTranslations(QCoreApplication& app, const QLocale& locale)
{
    const auto install = [&app, &locale](const QString& name, const QString& dir) {
        auto* translator = new QTranslator(&app);
        if (translator->load(locale, name, QStringLiteral("_"), dir) &&
            QCoreApplication::installTranslator(translator))
            return true;
        // A translator not put to use would otherwise stay with the application until it ends.
        delete translator;
        return false;
    };
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return install(QStringLiteral("pithbook"), QStringLiteral(":/i18n"));
}
