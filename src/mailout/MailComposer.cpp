/*
 * Opens the user's mail program on a new message. The configured command line is split into a
 * program and its arguments, and the placeholders {address}, {subject}, {file} and {name} are
 * filled in each argument. compose first checks the address and the attachment, then starts the
 * program with no standard input and waits up to waitMs for it. The result is success when the
 * program is still open after that wait or exits with code 0; otherwise it is a failure carrying
 * the exit code and what the program wrote to standard error.
 */
#include "MailComposer.h"
#include "PhraseTable.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;

// Scanning runs over the argument while the result goes to out, so inserted text is never scanned
// again: "--to={address}" with "a@b" gives "--to=a@b". Text in braces that is no placeholder is
// copied one character at a time.
QString replacePlaceholders(QString argument, const QString &address, const QString &subject,
                            const QString &file, const QString &name)
{
    // One pass over the argument, so that a value holding "{file}" stays as it is.
    QString out;
    for (qsizetype at = 0; at < argument.size();) {
        bool replaced = false;
        for (const auto &[key, value] : {std::pair{u"{address}"_s, address},
                                         {u"{subject}"_s, subject},
                                         {u"{file}"_s, file},
                                         {u"{name}"_s, name}}) {
            if (QStringView(argument).mid(at).startsWith(key)) {
                out += value;
                at += key.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += argument[at++];
    }
    return out;
}

} // namespace

QString MailComposer::defaultCommand()
{
    // The placeholders are filled after the command is split, so a subject with blanks stays one
    // argument.
    return u"xdg-email --subject {subject} --attach {file} {address}"_s;
}

MailComposer::MailComposer(const QString &command) : m_command(command) {}

MailStatus MailComposer::compose(const QString &address, const QString &subject,
                                 const QString &file, const QString &name, int waitMs) const
{
    const QString to = address.trimmed();
    // An address must not pass for one of the program's options.
    if (to.isEmpty() || to.startsWith(u'-') || !to.contains(u'@'))
        return MailStatus::failure(Code::BadMessage,
                                   PhraseText::message(Messages::AddressInvalid, {to}));
    const QFileInfo attachment(file);
    if (!attachment.isFile())
        return MailStatus::failure(Code::NotFound,
                                   PhraseText::message(Messages::AttachmentMissing, {file}));
    // An absolute path never starts with a dash either.
    const QString path = attachment.absoluteFilePath();

    const QStringList parts = QProcess::splitCommand(m_command);
    if (parts.isEmpty())
        return MailStatus::failure(Code::NotFound, PhraseText::message(Messages::NoComposeCommand));
    QStringList arguments;
    // The program name itself takes no placeholders.
    for (const QString &part : parts.mid(1))
        arguments << replacePlaceholders(part, to, subject, path, name);

    // Left to run when the mail program stays open; it deletes itself once it ends.
    auto *process = new QProcess;
    // The process has no parent, so this connection is what frees it when the mail program stays
    // open past the wait.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(parts.first(), arguments, QIODevice::ReadOnly);
    if (!process->waitForStarted()) {
        const QString why = process->errorString();
        delete process;
        return MailStatus::failure(
            Code::NotFound, PhraseText::message(Messages::ComposeNotStarted, {parts.first(), why}));
    }
    if (!process->waitForFinished(waitMs))
        return MailStatus::success(); // the user is writing in the mail program
    const int exitCode = process->exitCode();
    const bool crashed = process->exitStatus() == QProcess::CrashExit;
    const QString said = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    delete process;
    if (!crashed && exitCode == 0)
        return MailStatus::success();
    // A crash is reported with the exit code -1, since its exit code has no meaning.
    PhraseText message =
        PhraseText::message(Messages::ComposeFailed, {parts.first(), crashed ? -1 : exitCode});
    if (!said.isEmpty())
        message = PhraseText::message(Messages::TextAndDetail, {message, said});
    return MailStatus::failure(Code::ServerError, message);
}
