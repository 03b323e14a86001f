#include "PasswordKeeper.h"

#include "AppContext.h"
#include "Interaction.h"

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// The notice that passwords are not kept beyond this run is given once per run.
std::atomic<bool> noticeGiven{false};

} // namespace

PasswordKeeper::PasswordKeeper(AppContext &ctx, const SecretStore &store)
    : m_ctx(ctx), m_store(store)
{
}

std::optional<QString> PasswordKeeper::password(const QString &key, const QString &account,
                                                QWidget *parent)
{
    if (std::optional<QString> kept = m_store.read(key))
        return kept;
    if (!m_ctx.interaction)
        return std::nullopt;
    const PhraseTable &phrases = m_ctx.phrases;
    QString prompt = phrases.newLabel(Labels::PasswordPrompt).arg(account);
    if (SecretStore::keptInMemory() && !noticeGiven.exchange(true))
        prompt += u"\n\n"_s + phrases.newLabel(Labels::PasswordNotKept);
    // Window captions start with two blanks.
    std::optional<QString> typed =
        m_ctx.interaction->askPassword(parent, u"  "_s + phrases.newLabel(Labels::PasswordTitle),
                                       prompt, phrases.newLabel(Labels::ComposeCancel));
    // An empty answer is used once but not kept: the next use asks again.
    if (typed && !typed->isEmpty())
        m_store.write(key, *typed);
    return typed;
}

bool PasswordKeeper::keep(const QString &key, const QString &password)
{
    return m_store.write(key, password);
}

void PasswordKeeper::forget(const QString &key)
{
    m_store.remove(key);
}
