#pragma once

#include "ListPrintCommand.h"
#include "MailClient.h"
#include "PhraseTable.h"

#include <QFile>
#include <QStringList>

#include <memory>

class QJsonObject;
class SalesDatabase;

// kadrun-tool: the sales manager's command-line companion, for sellers' scripts and tests.
// It works on the same application folder, settings and database as the program.
// Results go to standard output, messages to standard error; run() gives the exit status.
class KadrunTool
{
public:
    enum Status
    {
        Success = 0,
        Failure = 1,
        UsageError = 2,
        // import: every file was read, but a notification's key could not be fetched (a
        // name server that failed or did not answer); it was not saved, and a later run
        // takes it again.
        KeyLookupDeferred = 3,
    };

    KadrunTool();

    // arguments: the command line without the program name.
    int run(const QStringList &arguments);

private:
    int parse(const QStringList &files);
    // A mailbox named by --mbox or --maildir, or the inbox of the mail settings (--inbox).
    struct MailboxSource
    {
        enum class Kind
        {
            Mbox,
            Maildir,
            Inbox
        };
        QString path;
        Kind kind;
    };
    // The mailbox a source names, not yet logged on; nothing (and the message shown) when
    // the settings' IMAP account has no password in the keyring.
    std::unique_ptr<MailClient> openMailbox(const MailboxSource &source);
    int importFiles(const QString &typeName, bool updateDuplicates, bool acceptUnverified,
                    const QStringList &files, const QList<MailboxSource> &mailboxes);
    // A notification file's bytes; false (and the message shown) when it cannot be read.
    bool readNotification(const QString &name, QByteArray &bytes);
    int exportCsv(const QString &target, bool frenchExcel);
    int check();
    int printList(const ListPrintCommand::Options &options);

    // Opens the base as every command does; the message to show when it did not open
    // (naming the passwords tried), empty when it did.
    QString openDatabase(SalesDatabase &database);
    // --password-stdin: reads the password; a usage error's text, empty when read.
    QString readStdinPassword();

    // A keyring that does not answer in this time counts as none: a script must not hang.
    static constexpr int KeyringTimeoutMs = 10000;
    static constexpr qint64 MaxPasswordBytes = 1024;
    static constexpr int BusyTimeoutMs = 30000;
    bool m_passwordFromStdin = false;
    QString m_stdinPassword;

    void writeLine(const QJsonObject &line);
    void print(const QString &text);
    int fail(const QString &message, int status = Failure);
    int fail(const PhraseText &message, int status = Failure) { return fail(say(message), status); }
    // A message in the tool's phrases.
    QString say(const PhraseText &text) const { return text.in(m_phrases); }

    PhraseTable m_phrases;

    QFile m_out;
    QFile m_err;
};
