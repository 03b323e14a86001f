#pragma once

#include "MailClient.h"

#include <QFile>
#include <QStringList>

#include <vector>

// A mailbox on this machine: an mbox file or a Maildir folder. The fetch only notes where
// each message lies (its place in the mbox, its file in the Maildir); a body is read when
// asked for, one message at a time, so the memory used does not grow with the mailbox.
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
        qint64 begin; // the first header byte, after the "From " line
        qint64 end;
    };

    MailStatus indexMbox();
    MailStatus listMaildir();

    QString m_path;
    Format m_format;
    bool m_signedOn = false;
    QFile m_file;              // the mbox, open from signOn to signOff
    std::vector<Span> m_spans; // mbox messages
    QStringList m_files;       // Maildir messages, full paths in the order of delivery
};
