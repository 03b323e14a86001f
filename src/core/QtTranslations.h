#pragma once

#include <QString>

// Qt's own texts in the language of the phrases: the standard buttons, the file, colour,
// font and print dialogs (Qt's "qtbase_<language>.qm" translations), and the month and day
// names of calendars (the default locale). Applied at the start and after every language
// switch; each call replaces what the previous one installed.
class QtTranslations
{
public:
    // language: the phrase table's Qt language ("fr", "es"...); empty or "en" gives Qt's
    // built-in English. Returns false when no translation of Qt was found for it: Qt's
    // texts are then English, the locale still the language's.
    static bool apply(const QString &language);
    // Where Qt's translation files are looked for: Qt's own folder; tests may name another.
    static void setFolder(const QString &folder);
    // The language in force, as given to the last apply().
    static QString language();
};
