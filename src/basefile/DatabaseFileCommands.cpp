#include "DatabaseFileCommands.h"

#include "AppContext.h"
#include "DatabaseCopies.h"
#include "Interaction.h"
#include "QuestionBox.h"
#include "SafetyCopies.h"
#include "SalesDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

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
    // The safety copy and the emptying are one change of the base: no other program can
    // add a sale between the copy and the emptying, where it would be in neither.
    QString safetyCopy;
    const DbStatus emptied = m_database.inTransaction([&] {
        if (const DbStatus copied = writeSafetyCopy(safetyCopy); !copied)
            return copied;
        return m_database.sales().emptySales();
    });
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
    DbFileStatus checked = DatabaseCopies::checkSalesFile(chosen, password);
    if (checked.code == DbFileStatus::Code::NotOpened) {
        const std::optional<QString> typed = m_ctx.interaction->askPassword(
            m_parent, u"  "_s + phrases.newLabel(Labels::PasswordTitle),
            phrases.newLabel(Labels::PasswordPrompt).arg(QFileInfo(chosen).fileName()),
            phrases.newLabel(Labels::ComposeCancel));
        if (!typed)
            return;
        password = *typed;
        checked = DatabaseCopies::checkSalesFile(chosen, password);
    }
    if (!checked) {
        inform(phrases.MessagePhrases[Messages::BaseUnchanged].arg(checked.message.text(phrases)));
        return;
    }
    const DbFileStatus replaced = replaceBase(chosen, password);
    if (!replaced) {
        inform(phrases.MessagePhrases[Messages::BaseUnchanged].arg(replaced.message.text(phrases)));
        return;
    }
}

DbFileStatus DatabaseFileCommands::replaceBase(const QString &chosen, const QString &password)
{
    using Code = DbFileStatus::Code;
    const QString basePassword = m_database.password();
    QString safetyCopy;
    if (!m_database.OpenSalesDatabase()) {
        // A base that does not open (damaged, under a password no one knows) holds nothing
        // another program could be writing: after its safety copy, the chosen file, given
        // the base's password, replaces it whole.
        if (const DbStatus copied = writeSafetyCopy(safetyCopy); !copied)
            return DbFileStatus::failure(Code::WriteFailed, copied.message);
        m_database.close();
        return DatabaseCopies::copyFile(chosen, password, m_database.filePath(), basePassword);
    }
    // The engine copies pages between files under the same key only: a file under
    // another password is first copied beside the base under the base's password, and
    // proven by opening it with that password.
    QString source = chosen;
    QTemporaryFile rekeyed(m_database.filePath() + u".XXXXXX"_s);
    if (password != basePassword) {
        if (!rekeyed.open())
            return DbFileStatus::failure(Code::WriteFailed, rekeyed.errorString());
        rekeyed.close();
        const DbFileStatus copied =
            DatabaseCopies::copyFile(chosen, password, rekeyed.fileName(), basePassword);
        if (!copied)
            return copied;
        source = rekeyed.fileName();
    }
    // Through the base's open connection, under its write lock: a program that has the
    // base open (kadrun-tool) goes on in the new base, never in a file renamed away.
    // The safety copy is written once the lock is held: no sale of another program can
    // come in between it and the replacement, where it would be in neither.
    const DbStatus replaced =
        m_database.files().replaceFrom(source, [&] { return writeSafetyCopy(safetyCopy); });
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
    const DbStatus copied = m_database.files().backupTo(path);
    if (!copied)
        inform(copied.message.text(m_ctx.phrases));
    return bool(copied);
}

DbStatus DatabaseFileCommands::writeSafetyCopy(QString &path)
{
    const DbResult<QString> written =
        SafetyCopies(m_applicationFolder).write(m_database, m_ctx.interaction->now());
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
