#pragma once

#include "SecretStore.h"

#include <QString>

#include <optional>

struct AppContext;
class QWidget;

// Gives the password of an account, asking the user only when it is nowhere yet: the
// keyring first, then what this run kept in memory (when there is no keyring), else a
// password question (Interaction::askPassword) whose answer is kept for the next time. The
// first question asked without a keyring also says that the password is kept for this run
// only. Keys are the settings' passwordKey() values.
class PasswordKeeper
{
public:
    explicit PasswordKeeper(AppContext &ctx, const SecretStore &store = SecretStore());

    // account: how the question names it ("vendeur@smtp.example.com"). Nothing when the
    // user cancels the question.
    std::optional<QString> password(const QString &key, const QString &account,
                                    QWidget *parent = nullptr);
    // Keeps a password typed elsewhere (a settings window); false when only in memory.
    bool keep(const QString &key, const QString &password);
    // Forgets a password that the server refused, so that the next call asks again.
    void forget(const QString &key);

private:
    AppContext &m_ctx;
    SecretStore m_store;
};
