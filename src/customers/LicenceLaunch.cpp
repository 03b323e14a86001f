/*
 * Turns a program path and a parameter string into a LicenceLaunch for the caller to start. native
 * gives the string as the only argument. throughWine does the same through wine, unless
 * cmdKeepsAsWritten accepts the line, in which case it sends the line to cmd /c, spread over
 * environment variables.
 */
#include "LicenceLaunch.h"

using namespace Qt::StringLiterals;

LicenceLaunch LicenceLaunch::native(const QString &path, const QString &parameters)
{
    return {path, {parameters}, {}};
}

// For example, "/opt/gen/gen.exe" gives "Z:\opt\gen\gen.exe".
QString LicenceLaunch::windowsPath(const QString &unixPath)
{
    QString path = unixPath;
    path.replace(u'/', u'\\');
    return u"Z:"_s + path;
}

// Each double quote toggles the quoted state, so a&b is refused while "a&b" passes; CR, LF and NUL
// are refused anywhere.
bool LicenceLaunch::cmdKeepsAsWritten(const QString &commandLine)
{
    bool quoted = false;
    for (const QChar c : commandLine) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return false;
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && QStringView(u"&|<>^()").contains(c))
            return false;
    }
    return true;
}

LicenceLaunch LicenceLaunch::throughWine(const QString &wine, const QString &path,
                                         const QString &parameters)
{
    const QString line = u'"' + windowsPath(path) + u"\" "_s + parameters;
    if (path.contains(u'"') || !cmdKeepsAsWritten(line))
        return {wine, {path, parameters}, {}};
    LicenceLaunch launch{wine, {u"cmd"_s, u"/c"_s}, {}};
    QString cmdLine;
    // For example, a line ending in "50%" is split at the percent sign into two pieces, which
    // gives the command line %KADRUN_LICENCE_0%%%KADRUN_LICENCE_1%.
    const QStringList pieces = line.split(u'%');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            cmdLine += u'%'; // stays: the next "%" starts a variable or is itself literal
        if (pieces[i].isEmpty())
            continue; // an empty variable would not exist, and stay unexpanded
        const QString name = VariablePrefix + QString::number(i);
        launch.environment << name + u'=' + pieces[i];
        cmdLine += u'%' + name + u'%';
    }
    launch.arguments << cmdLine;
    return launch;
}
