#pragma once

#include "PhraseText.h"
#include <QString>

// The application folder: every file of the program lies in it (the sales database, the
// phrase files, the help page). It is the folder named by KADRUN_HOME when that is set,
// else the per-user data folder. At start it is created when missing and seeded from the
// installed data folder, file by file, never over a file that is already there.
class AppFolder
{
public:
    enum class State
    {
        Ready,       // exists and can be written
        ReadOnly,    // exists but cannot be written: the program runs, saving fails
        Unavailable, // could not be created (or is not a folder)
    };

    // path: the folder; empty means location().
    explicit AppFolder(const QString &path = {});

    // KADRUN_HOME when set, else the per-user data folder of the application "Kadrun".
    static QString location();
    // Where the installed language files and help page are: <exe dir>/../<install data dir>
    // when it exists, else the source tree's data folder (a run from the build tree).
    // Empty when neither exists.
    static QString installedDataFolder();

    // Creates the folder when missing and copies from dataFolder what it lacks:
    // Langues/*.lng, aide/ and "defaut.lng" (from Langues/Francais.lng). Never throws,
    // never overwrites; the state and errorString() say how it went.
    State prepare(const QString &dataFolder = installedDataFolder());
    State state() const { return m_state; }
    // What went wrong, for the start-up to show; empty when nothing did.
    PhraseText errorString() const { return m_error; }

    QString path() const { return m_path; }
    QString databaseFile() const;                    // "Vente.ven"
    QString defaultPhraseFile() const;               // "defaut.lng", loaded at start-up
    QString languageFolder() const;                  // "Langues/", the language menu's files
    QString languageFile(const QString &name) const; // "Langues/" + name + ".lng"
    QString editedPhraseFile() const;                // "langue.def", written by the phrase editor
    QString helpPage() const;                        // "aide/index.htm"

private:
    QString file(const QString &name) const;
    bool copyMissing(const QString &from, const QString &to);
    void copyMissingTree(const QString &from, const QString &to);

    QString m_path;
    State m_state = State::Unavailable;
    PhraseText m_error;
};
