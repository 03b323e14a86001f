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

using namespace Qt::StringLiterals;

namespace {
constexpr int MessageSaveFirst =
    1;                          // "Avant de créer une nouvelle base, voulez vous sauvegarder ..."
constexpr int MessageGoOn = 17; // "Voulez vous continuer la création ?"
constexpr int MessageDone = 18; // "Opération terminée !"
constexpr int LabelSaveTitle = 39; // "Sauvegarder une base"
constexpr int LabelOpenTitle = 40; // "Ouvrir une base"
constexpr int LabelFilter = 42;    // "Base de données de "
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
    return m_ctx.phrases.LabelPhrases[LabelFilter] + u' ' + ApplicationTitle + u" (*."_s +
           Extension + u')';
}

void DatabaseFileCommands::newBase()
{
    QuestionBox box(m_ctx);
    const PhraseTable &phrases = m_ctx.phrases;
    if (box.ask(phrases.MessagePhrases[MessageSaveFirst])) {
        const QString target = chooseCopyTarget();
        if (!target.isEmpty() && !copyBaseTo(target))
            return; // the copy asked for is not there: nothing is emptied
    }
    if (!box.ask(phrases.MessagePhrases[MessageGoOn]))
        return;
    QString safetyCopy;
    if (!writeSafetyCopy(safetyCopy))
        return;
    const DbStatus emptied = m_database.emptySales();
    if (!emptied) {
        inform(phrases.MessagePhrases[Messages::BaseUnchanged].arg(emptied.message));
        return;
    }
    if (m_ctx.RefreshSalesGrid)
        m_ctx.RefreshSalesGrid();
    if (!safetyCopy.isEmpty())
        inform(phrases.MessagePhrases[Messages::SalesEmptied].arg(
            QDir::toNativeSeparators(safetyCopy)));
}

void DatabaseFileCommands::openBase()
{
    const PhraseTable &phrases = m_ctx.phrases;
    const QString chosen = m_ctx.interaction->chooseOpenFile(
        m_parent, phrases.LabelPhrases[LabelOpenTitle], startFolder(), filter());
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
        inform(phrases.MessagePhrases[Messages::BaseUnchanged].arg(checked.message));
        return;
    }
    QString safetyCopy;
    if (!writeSafetyCopy(safetyCopy))
        return;
    // The base's own connection lets go of the file that is replaced; the copy takes the
    // base's password, so that the program opens it as before.
    m_database.close();
    const DbFileStatus copied =
        DatabaseCopies::copyFile(chosen, password, m_database.filePath(), m_database.password());
    if (!copied) {
        inform(phrases.MessagePhrases[Messages::BaseUnchanged].arg(copied.message));
        return;
    }
    if (m_ctx.RefreshSalesGrid)
        m_ctx.RefreshSalesGrid();
}

void DatabaseFileCommands::saveBase()
{
    const QString target = chooseCopyTarget();
    if (!target.isEmpty() && copyBaseTo(target))
        inform(m_ctx.phrases.MessagePhrases[MessageDone]);
}

QString DatabaseFileCommands::chooseCopyTarget()
{
    QString chosen = m_ctx.interaction->chooseSaveFile(
        m_parent, m_ctx.phrases.LabelPhrases[LabelSaveTitle], startFolder(), filter());
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += u'.' + Extension;
    return chosen;
}

bool DatabaseFileCommands::copyBaseTo(const QString &path)
{
    const DbStatus copied = m_database.backupTo(path);
    if (!copied)
        inform(copied.message);
    return bool(copied);
}

bool DatabaseFileCommands::writeSafetyCopy(QString &path)
{
    const DbResult<QString> written =
        SafetyCopies(m_applicationFolder).write(m_database, m_ctx.interaction->now());
    if (!written) {
        const PhraseTable &phrases = m_ctx.phrases;
        inform(phrases.MessagePhrases[Messages::BaseUnchanged].arg(
            phrases.MessagePhrases[Messages::SafetyCopyFailed].arg(written.status.message)));
        return false;
    }
    path = written.value;
    return true;
}

void DatabaseFileCommands::inform(const QString &text)
{
    QuestionBox(m_ctx).inform(text);
}
