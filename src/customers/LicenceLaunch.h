#pragma once

#include <QString>
#include <QStringList>

// How the licence generator is started so that its command line, after its own name, is the
// parameter string exactly.
//
// A native program gets the string as its one argument. A Windows program runs through
// wine, which rebuilds a Windows command line from its arguments: it quotes an argument
// holding blanks and escapes every double quote with a backslash, so no argument reaches the
// program with its quotes as they are. Wine's cmd does not: "wine cmd /c LINE" starts LINE
// as written. The line travels in environment variables that cmd expands ("%NAME%"), since
// any argument would be escaped on the way. cmd expands again inside what it has expanded,
// so the line is cut at each "%" into variables of their own, the "%" signs staying literal
// in cmd's own line ("%%" followed by a variable gives "%" and its value). A line that cmd
// could still read as more than one command (a line break, or & | < > ^ ( ) outside double
// quotes) is not given to cmd: the program then gets the string as its one argument, which
// CommandLineToArgvW reads back exactly.
struct LicenceLaunch
{
    QString program;
    QStringList arguments;
    QStringList environment; // "NAME=value" added to the program's environment

    static LicenceLaunch native(const QString &path, const QString &parameters);
    // wine: the wine launcher; path: the Windows program's Unix path.
    static LicenceLaunch throughWine(const QString &wine, const QString &path,
                                     const QString &parameters);
    // Whether cmd runs commandLine as one command, as written.
    static bool cmdKeepsAsWritten(const QString &commandLine);
    // The program's path as Windows programs under wine see it (wine's drive Z: is "/").
    static QString windowsPath(const QString &unixPath);
    // The prefix of the environment variables that carry the command line.
    static inline const QString VariablePrefix = QStringLiteral("KADRUN_LICENCE_");
};
