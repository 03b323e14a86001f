#pragma once

#include "PhraseFile.h"

#include <QList>
#include <QString>

using namespace Qt::StringLiterals;

class SettingsStore;

// One entry of the language menu: command key "VERSION:" + n (n from 1) and the language
// name shown, the file name without ".lng" in proper case.
struct LanguageItem
{
    QString key;
    QString caption;
    QString fileName; // as found in the language folder

    bool operator==(const LanguageItem &) const = default;
};

// The language files of an application folder: "Langues/*.lng" offered in the language
// menu, and "defaut.lng", the copy of the chosen one that the program loads at start.
class LanguageFiles
{
public:
    explicit LanguageFiles(const QString &appFolder);

    static inline const QString DefaultFileName = u"defaut.lng"_s;
    static inline const QString FolderName = u"Langues"_s;
    static inline const QString KeyPrefix = u"VERSION:"_s;

    QString defaultFilePath() const;
    // The language folder; found whatever the case of its name, "Langues" when absent.
    QString languageFolder() const;

    // The "*.lng" files of the language folder in name order.
    QList<LanguageItem> items() const;

    // Start-up: "defaut.lng" when it exists, else the built-in French texts. A
    // "defaut.lng" that cannot be read, or names no phrase at all, would leave the program
    // without a word: the built-in texts are used then and the status says why.
    PhraseFileStatus loadStartPhrases(PhraseTable &table) const;

    // Copies the language file named by the menu caption (letter case aside) over
    // "defaut.lng" and reloads the table from it. When the file is gone or the copy
    // fails, "defaut.lng" and the table stay as they were and the status says why. With a
    // settings store, the item's key and caption are stored once the switch is made.
    PhraseFileStatus switchLanguage(const QString &itemKey, const QString &caption,
                                    PhraseTable &table, SettingsStore *settings = nullptr) const;

    // First letter of every word upper case, the rest lower case.
    static QString properCase(const QString &text);

private:
    QString m_appFolder;
};
