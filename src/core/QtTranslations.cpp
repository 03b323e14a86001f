/*
 * Keeps one Qt translator installed at a time, held in a function-local static State. apply
 * removes the previous translator, sets the default locale, and loads "qtbase_<code>" from the
 * chosen folder unless the language is English.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Qt's translators are the application's, as Qt's texts are: one in force at a time.
struct State
{
    std::unique_ptr<QTranslator> translator;
    QString folder;
    QString language;
};

State &state()
{
    static State s;
    return s;
}
} // namespace

void QtTranslations::setFolder(const QString &folder)
{
    state().folder = folder;
}

QString QtTranslations::language()
{
    return state().language;
}

bool QtTranslations::apply(const QString &language)
{
    State &s = state();
    // "FR " becomes "fr"; the stored language is this normalised code.
    const QString code = language.trimmed().toLower();
    if (s.translator) {
        QCoreApplication::removeTranslator(s.translator.get());
        s.translator.reset();
    }
    s.language = code;
    QLocale::setDefault(code.isEmpty() ? QLocale::system() : QLocale(code));
    // English needs no file: "en", or any "en_" variant such as "en_gb", keeps Qt's built-in
    // texts.
    if (code.isEmpty() || code == u"en"_s || code.startsWith(u"en_"_s))
        return true;
    const QString folder =
        s.folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : s.folder;
    auto translator = std::make_unique<QTranslator>();
    // On failure the old translator is already gone and the locale already set, so Qt's texts fall
    // back to English.
    if (!translator->load(u"qtbase_"_s + code, folder))
        return false;
    QCoreApplication::installTranslator(translator.get());
    s.translator = std::move(translator);
    return true;
}
