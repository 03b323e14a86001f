#pragma once

#include "PhraseText.h"
#include <QString>

#include <memory>

class QLockFile;

// Keeps a second start of the program from running beside the first. The lock is a file
// holding the owner's process id: a lock left by a crashed run is taken over. One lock per
// application folder, so two different KADRUN_HOME folders may run side by side.
class SingleInstance
{
public:
    // lockFolder: where the lock file lives; empty means the per-user runtime folder, else
    // the per-user config folder.
    explicit SingleInstance(const QString &applicationFolder, const QString &lockFolder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another live instance holds the lock. True when this one holds it, and also
    // when the lock cannot be made at all (errorString() says why): a broken lock folder
    // must not keep the user out of the program.
    bool tryLock();
    bool isLocked() const;
    QString lockFilePath() const { return m_path; }
    PhraseText errorString() const { return m_error; }

private:
    QString m_path;
    PhraseText m_error;
    std::unique_ptr<QLockFile> m_lock;
};
