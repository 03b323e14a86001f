#include "DatabaseFileCommands.h"

#include "AppContext.h"
#include "DatabaseCopies.h"
#include "Interaction.h"
#include "ProgressWindow.h"
#include "QuestionBox.h"
#include "SafetyCopies.h"
#include "SalesDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
const QString Extension = u"ven"_s;

QString startFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The same file as the base: the same path in any letter case, or the same file by
// another path.
bool isSameFile(const QString &chosen, const QString &base)
{
    const QFileInfo a(chosen);
    const QFileInfo b(base);
    if (a.absoluteFilePath().toLower() == b.absoluteFilePath().toLower())
        return true;
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}
} // namespace

DatabaseFileCommands::DatabaseFileCommands(AppContext &ctx, SalesDatabase &database,
                                           const QString &applicationFolder, QWidget *parent)
    : m_ctx(ctx), m_database(database), m_applicationFolder(applicationFolder), m_parent(parent)
{
}

QString DatabaseFileCommands::filter() const
{
    return m_ctx.phrases.LabelPhrases[Labels::DatabaseOf] + u' ' + ApplicationTitle + u" (*."_s +
           Extension + u')';
}

void DatabaseFileCommands::newBase()
{
    // What a copy cut short by a crash left beside the base goes before the next copies.
    SafetyCopies::removeStaleTemporaries(m_applicationFolder);
    QuestionBox box(m_ctx);
    const PhraseTable &phrases = m_ctx.phrases;
    if (box.ask(phrases.MessagePhrases[Messages::SaveBeforeNew])) {
        const QString target = chooseCopyTarget();
        if (!target.isEmpty() && !copyBaseTo(target))
            return; // the copy asked for is not there: nothing is emptied
    }
    if (!box.ask(phrases.MessagePhrases[Messages::GoOnCreating]))
        return;
    // The safety copy is written under the base's write lock, which the emptying keeps: no
    // other program can add a sale between the copy and the emptying, where it would be in
    // neither.
    QString safetyCopy;
    const QDateTime when = m_ctx.interaction->now();
    const DbStatus emptied =
        ProgressWindow(m_ctx, m_parent, progressCaption()).run([&](Progress &progress) {
            progress.setSentence(phrases.MessagePhrases[Messages::ProgressEmptying]);
            return m_database.files().emptySales(
                [&] {
                    progress.setSentence(phrases.MessagePhrases[Messages::ProgressSafetyCopy]);
                    const DbStatus copied = writeSafetyCopy(safetyCopy, when, progress);
                    progress.setSentence(phrases.MessagePhrases[Messages::ProgressEmptying]);
                    return copied;
                },
                &progress);
        });
    if (!emptied && emptied.message.id() == DbMessage::Cancelled)
        return;
    if (!emptied) {
        inform(phrases.MessagePhrases[Messages::BaseUnchanged].arg(emptied.message.text(phrases)));
        return;
    }
    if (!safetyCopy.isEmpty())
        inform(phrases.MessagePhrases[Messages::SalesEmptied].arg(
            QDir::toNativeSeparators(safetyCopy)));
}

void DatabaseFileCommands::openBase()
{
    SafetyCopies::removeStaleTemporaries(m_applicationFolder);
    const PhraseTable &phrases = m_ctx.phrases;
    const QString chosen = m_ctx.interaction->chooseOpenFile(
        m_parent, phrases.LabelPhrases[Labels::OpenBaseTitle], startFolder(), filter());
    if (chosen.isEmpty() || isSameFile(chosen, m_database.filePath()))
        return;

    // The file must open and hold the sales before anything is replaced. One that does not
    // open with the base's password may have a password of its own.
    QString password = m_database.password();
    DbFileStatus checked = checkChosen(chosen, password);
    if (checked.code == DbFileStatus::Code::NotOpened) {
        const std::optional<QString> typed = m_ctx.interaction->askPassword(
            m_parent, u"  "_s + phrases.newLabel(Labels::PasswordTitle),
            phrases.newLabel(Labels::PasswordPrompt).arg(QFileInfo(chosen).fileName()),
            phrases.newLabel(Labels::ComposeCancel));
        if (!typed)
            return;
        password = *typed;
        checked = checkChosen(chosen, password);
    }
    if (!checked) {
        inform(phrases.MessagePhrases[Messages::BaseUnchanged].arg(checked.message.text(phrases)));
        return;
    }
    const QDateTime when = m_ctx.interaction->now();
    const DbFileStatus replaced =
        ProgressWindow(m_ctx, m_parent, progressCaption()).run([&](Progress &progress) {
            return replaceBase(chosen, password, when, progress);
        });
    if (!replaced && replaced.message.id() == DbMessage::Cancelled)
        return;
    if (!replaced) {
        inform(phrases.MessagePhrases[Messages::BaseUnchanged].arg(replaced.message.text(phrases)));
        return;
    }
}

DbFileStatus DatabaseFileCommands::checkChosen(const QString &chosen, const QString &password)
{
    return ProgressWindow(m_ctx, m_parent, progressCaption()).run([&](Progress &progress) {
        progress.setSentence(m_ctx.phrases.MessagePhrases[Messages::ProgressCheckingFile].arg(
            QDir::toNativeSeparators(chosen)));
        return DatabaseCopies::checkSalesFile(chosen, password);
    });
}

DbFileStatus DatabaseFileCommands::replaceBase(const QString &chosen, const QString &password,
                                               const QDateTime &when, Progress &progress)
{
    using Code = DbFileStatus::Code;
    const PhraseTable &phrases = m_ctx.phrases;
    const QString replacing = phrases.MessagePhrases[Messages::ProgressReplacingBase].arg(
        QDir::toNativeSeparators(chosen));
    const QString basePassword = m_database.password();
    QString safetyCopy;
    progress.setSentence(phrases.MessagePhrases[Messages::ProgressSafetyCopy]);
    if (!m_database.OpenSalesDatabase()) {
        // A base that does not open (damaged, under a password no one knows) holds nothing
        // another program could be writing: after its safety copy, the chosen file, given
        // the base's password, replaces it whole.
        if (const DbStatus copied = writeSafetyCopy(safetyCopy, when, progress); !copied)
            return DbFileStatus::failure(Code::WriteFailed, copied.message);
        progress.setSentence(replacing);
        m_database.close();
        return DatabaseCopies::copyFile(chosen, password, m_database.filePath(), basePassword);
    }
    // Through the base's open connection, under its write lock: a program that has the
    // base open (kadrun-tool) goes on in the new base, never in a file renamed away.
    // The safety copy is written once the lock is held: no sale of another program can
    // come in between it and the replacement, where it would be in neither. A file under
    // another password is re-encrypted with the base's on the way, in the same pass.
    const DbStatus replaced = m_database.files().replaceFrom(
        chosen,
        [&] {
            const DbStatus copied = writeSafetyCopy(safetyCopy, when, progress);
            progress.setSentence(replacing);
            return copied;
        },
        &progress, password);
    return replaced ? DbFileStatus::success()
                    : DbFileStatus::failure(Code::WriteFailed, replaced.message);
}

void DatabaseFileCommands::saveBase()
{
    const QString target = chooseCopyTarget();
    if (!target.isEmpty() && copyBaseTo(target))
        inform(m_ctx.phrases.MessagePhrases[Messages::OperationDone]);
}

QString DatabaseFileCommands::chooseCopyTarget()
{
    QString chosen = m_ctx.interaction->chooseSaveFile(
        m_parent, m_ctx.phrases.LabelPhrases[Labels::SaveBaseTitle], startFolder(), filter());
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += u'.' + Extension;
    return chosen;
}

bool DatabaseFileCommands::copyBaseTo(const QString &path)
{
    const DbStatus copied =
        ProgressWindow(m_ctx, m_parent, progressCaption()).run([&](Progress &progress) {
            progress.setSentence(m_ctx.phrases.MessagePhrases[Messages::ProgressSavingBase].arg(
                QDir::toNativeSeparators(path)));
            return m_database.files().backupTo(path, &progress);
        });
    // A copy cancelled is not there, and the seller knows why.
    if (!copied && copied.message.id() != DbMessage::Cancelled)
        inform(copied.message.text(m_ctx.phrases));
    return bool(copied);
}

QString DatabaseFileCommands::progressCaption() const
{
    return ApplicationTitle.trimmed();
}

DbStatus DatabaseFileCommands::writeSafetyCopy(QString &path, const QDateTime &when,
                                               Progress &progress)
{
    const DbResult<QString> written =
        SafetyCopies(m_applicationFolder).write(m_database, when, &progress);
    if (!written && written.status.message.id() == DbMessage::Cancelled)
        return written.status;
    if (!written)
        return DbStatus::failure(m_ctx.phrases.MessagePhrases[Messages::SafetyCopyFailed].arg(
            written.status.message.text(m_ctx.phrases)));
    path = written.value;
    return DbStatus::success();
}

void DatabaseFileCommands::inform(const QString &text)
{
    QuestionBox(m_ctx).inform(text);
}
