#pragma once

#include "LocalMailbox.h"

#include <QList>
#include <QString>

// A local inbox found on this machine, offered to the user in the mail settings.
struct FoundMailbox
{
    QString path;
    LocalMailbox::Format format;
    QString program; // the mail program that keeps it, as the user knows it
};

// Looks where the common Linux mail programs keep a local inbox: ~/Maildir, Evolution's and
// KMail's local folders, each Thunderbird profile's Local Folders and POP accounts, ~/mbox
// and the system's spool file. Only those that exist are given, in that order.
// home and user are parameters so that a test can point them at a folder of its own.
QList<FoundMailbox> findLocalMailboxes(const QString &home, const QString &user);

// The same for the user running the program.
QList<FoundMailbox> findLocalMailboxes();
