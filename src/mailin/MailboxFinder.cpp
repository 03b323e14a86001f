#include "MailboxFinder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

bool isMaildir(const QString &path)
{
    const QDir dir(path);
    return dir.exists() && (dir.exists(u"cur"_s) || dir.exists(u"new"_s));
}

bool isFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

// Thunderbird keeps one folder per profile, each with "Mail/Local Folders" and one folder per
// POP account under "Mail", every inbox an mbox file named "Inbox".
void addThunderbird(const QString &root, QList<FoundMailbox> &found)
{
    const QDir profiles(root);
    for (const QString &profile :
         profiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir mail(profiles.filePath(profile) + u"/Mail"_s);
        QStringList accounts = mail.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // Local Folders first: that is where a seller who moved mail by hand keeps it.
        if (accounts.removeOne(u"Local Folders"_s))
            accounts.prepend(u"Local Folders"_s);
        for (const QString &account : accounts) {
            const QString inbox = mail.filePath(account) + u"/Inbox"_s;
            if (isFile(inbox))
                found.append({inbox, LocalMailbox::Format::Mbox, u"Thunderbird"_s});
        }
    }
}

} // namespace

QList<FoundMailbox> findLocalMailboxes(const QString &home, const QString &user)
{
    QList<FoundMailbox> found;
    const auto maildir = [&](const QString &path, const QString &program) {
        if (isMaildir(path))
            found.append({path, LocalMailbox::Format::Maildir, program});
    };
    const auto mbox = [&](const QString &path, const QString &program) {
        if (isFile(path))
            found.append({path, LocalMailbox::Format::Mbox, program});
    };

    maildir(home + u"/Maildir"_s, u"Maildir"_s);
    maildir(home + u"/.local/share/evolution/mail/local"_s, u"Evolution"_s);
    maildir(home + u"/.local/share/local-mail/inbox"_s, u"KMail"_s);
    addThunderbird(home + u"/.thunderbird"_s, found);
    addThunderbird(home + u"/snap/thunderbird/common/.thunderbird"_s, found);
    addThunderbird(home + u"/.var/app/org.mozilla.Thunderbird/.thunderbird"_s, found);
    mbox(home + u"/mbox"_s, u"mbox"_s);
    if (!user.isEmpty()) {
        const QString spool = u"/var/mail/"_s + user;
        const QString oldSpool = u"/var/spool/mail/"_s + user;
        mbox(spool, u"/var/mail"_s);
        // On most systems one is a link to the other: name the file once.
        if (!isFile(spool) ||
            QFileInfo(oldSpool).canonicalFilePath() != QFileInfo(spool).canonicalFilePath())
            mbox(oldSpool, u"/var/spool/mail"_s);
    }
    return found;
}

QList<FoundMailbox> findLocalMailboxes()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return findLocalMailboxes(QDir::homePath(), user);
}
