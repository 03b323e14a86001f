#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

using namespace Qt::StringLiterals;

// The test's own application folder, which CTest names in KADRUN_HOME (under
// "test-scratch"). A test binary started by hand without it stops here instead of emptying
// the folder it was started in.
inline QString scratchHome()
{
    const QString home = qEnvironmentVariable("KADRUN_HOME");
    if (home.isEmpty() || !home.contains(u"test-scratch"_s))
        qFatal("KADRUN_HOME does not name a test-scratch folder: run the tests with ctest");
    return home;
}

// Empties the test's application folder and makes it again.
inline QString freshScratchHome()
{
    const QString home = scratchHome();
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    return home;
}

// Writes a shell script at path that its owner may run (or, with executable false, only
// read and write); false when it cannot be written.
inline bool writeScript(const QString &path, const QByteArray &text, bool executable = true)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                               (executable ? QFile::ExeOwner : QFile::Permissions()));
}
