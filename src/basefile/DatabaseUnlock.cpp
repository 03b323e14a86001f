#include "DatabaseUnlock.h"

#include "AppContext.h"
#include "DatabasePassword.h"
#include "Interaction.h"
#include "QuestionBox.h"
#include "SecretStore.h"

#include <QDir>

using namespace Qt::StringLiterals;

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
    const QString file = QDir::toNativeSeparators(database.filePath());
    QString prompt = phrases.newLabel(Labels::StartPasswordPrompt).arg(file);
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
    QuestionBox box(ctx);
    if (box.ask(phrases.MessagePhrases[Messages::KeepDatabasePassword]) &&
        !DatabasePassword::keep(store, database.filePath(), typed))
        box.inform(phrases.MessagePhrases[Messages::DatabasePasswordNotKept]);
    return true;
}
