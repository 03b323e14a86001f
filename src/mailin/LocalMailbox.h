#pragma once

#include "MailClient.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <vector>

// A mailbox on this machine: an mbox file or a Maildir folder. The fetch only notes where
// each message lies (its place in the mbox, its file in the Maildir); a body is read when
// asked for, one message at a time, so the memory used does not grow with the mailbox.
//
// Another program (the seller's mail program) may change the mailbox during the reading.
// Before each mbox message is read, the file's inode, size and time are compared with those
// noted at the indexing; when they differ, the file is opened and indexed again and each
// message of the reading is found again by its Message-ID (or date, sender and subject). A
// Maildir message that moved meanwhile (from new/ to cur/, or its flags changed) is found by
// its unique name, the part of the file name before ":2,".
class LocalMailbox : public MailClient
{
public:
    enum class Format
    {
        Mbox,
        Maildir
    };

    // A folder is read as a Maildir, anything else as an mbox file.
    explicit LocalMailbox(const QString &path);
    LocalMailbox(const QString &path, Format format);

    QString path() const { return m_path; }
    Format format() const { return m_format; }

    MailStatus signOn() override;
    MailStatus fetch() override;
    qsizetype messageCount() const override;
    MailStatus rawMessage(qsizetype index, QByteArray &bytes) override;
    // "MAILBOX#N", N counted from 1 in the order of delivery.
    QString messageName(qsizetype index) const override;
    void signOff() override;

private:
    struct Span
    {
        qint64 begin; // the first header byte, after the "From " line; -1: no longer there
        qint64 end;
        QByteArray key; // what finds the message again after another program changed the file
    };
    // What tells that the mbox file changed since it was indexed.
    struct FileState
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const FileState &) const = default;
    };

    MailStatus indexMbox(std::vector<Span> &spans);
    // Indexes the mbox again when another program changed it since; false when it cannot be
    // read any more.
    MailStatus followMboxChanges();
    FileState mboxState() const;
    MailStatus listMaildir();
    // The Maildir file of message index, found again by its unique name when it moved.
    QString maildirFile(qsizetype index);

    QString m_path;
    Format m_format;
    bool m_signedOn = false;
    QFile m_file;                         // the mbox, open from signOn to signOff
    std::vector<Span> m_spans;            // mbox messages
    FileState m_mboxState;                // the mbox as it was indexed
    QStringList m_files;                  // Maildir messages, full paths in the order of delivery
    QHash<QString, QString> m_movedFiles; // the Maildir's files by unique name, when one moved
};
