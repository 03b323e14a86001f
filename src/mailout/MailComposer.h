#pragma once

#include "MailClient.h"

#include <QString>
#include <QStringList>

// Hands one message (one recipient, a subject, one attachment) to the desktop's mail
// program, which shows it to the user before it leaves. The command is a setting: a program
// and its arguments, where {address}, {subject}, {file} and {name} stand for the message's
// parts, anywhere in an argument. It is started directly, never through a shell, so a
// subject or a file name is passed as it is, whatever characters it holds.
class MailComposer
{
public:
    // The setting's default: the freedesktop.org compose command.
    static QString defaultCommand();

    // command: the setting's text, split as a shell would split it (quotes keep blanks).
    explicit MailComposer(const QString &command = defaultCommand());

    // Starts the command for this message. The mail program may stay open as long as the
    // user writes: it is waited for only waitMs milliseconds, long enough for a missing
    // program or a refusal to be reported; past that it runs on by itself.
    // name: the recipient's name, for commands that show it.
    MailStatus compose(const QString &address, const QString &subject, const QString &file,
                       const QString &name = QString(), int waitMs = 5000) const;

private:
    QString m_command;
};
