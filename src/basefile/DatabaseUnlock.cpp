#include "DatabaseUnlock.h"

#include "AppContext.h"
#include "DatabasePassword.h"
#include "Interaction.h"
#include "QuestionBox.h"
#include "SecretStore.h"

#include <QDir>

using namespace Qt::StringLiterals;

QString DatabaseUnlock::unbreakablePath(const QString &path)
{
    // A word joiner after each separator: a wrapped line never breaks a path in two.
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x2060));
    return shown;
}

bool DatabaseUnlock::askUntilOpen(AppContext &ctx, SalesDatabase &database, SecretStore &store,
                                  const SalesDatabase::OpenOutcome &first, QWidget *parent)
{
    if (first.status)
        return true;
    // Any other failure (a damaged file, another kind of file) is no matter of password:
    // the grid tells it.
    if (!first.wrongPassword || !ctx.interaction)
        return false;
    const PhraseTable &phrases = ctx.phrases;
    const QString file = unbreakablePath(database.filePath());
    // Without a keyring no password was kept: the question says why it is asked.
    store.read(DatabasePassword::keyFor(database.filePath()));
    const bool noKeyring = SecretStore::keptInMemory();
    QString prompt =
        phrases.newLabel(noKeyring ? Labels::StartPasswordNoKeyring : Labels::StartPasswordPrompt)
            .arg(file);
    QString typed;
    for (;;) {
        const std::optional<QString> answer =
            ctx.interaction->askPassword(parent, u"  "_s + phrases.newLabel(Labels::PasswordTitle),
                                         prompt, phrases.newLabel(Labels::ComposeCancel));
        if (!answer)
            return false;
        const SalesDatabase::OpenOutcome outcome = database.openWithFirstOf({*answer});
        if (outcome.status) {
            typed = *answer;
            break;
        }
        if (!outcome.wrongPassword) {
            QuestionBox(ctx).inform(outcome.status.message.text(ctx.phrases));
            return false;
        }
        prompt = phrases.newLabel(Labels::StartPasswordWrong).arg(file);
    }
    if (noKeyring)
        return true; // nowhere to keep it: no offer
    QuestionBox box(ctx);
    if (box.ask(phrases.MessagePhrases[Messages::KeepDatabasePassword]) &&
        !DatabasePassword::keep(store, database.filePath(), typed))
        box.inform(phrases.MessagePhrases[Messages::DatabasePasswordNotKept]);
    return true;
}
