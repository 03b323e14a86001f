#pragma once

#include <QDialog>

struct AppContext;
class QLineEdit;
class SalesDatabase;
class SecretStore;

// "Mot de passe de la base…": the current password, the new one twice. "Valider" gives the
// base the new password in one step and keeps it in the desktop keyring; without a
// keyring nothing changes, since the next start could not open the base.
class FrmMotDePasse : public QDialog
{
    Q_OBJECT
public:
    FrmMotDePasse(AppContext &ctx, SalesDatabase &database, SecretStore &store,
                  QWidget *parent = nullptr);

    // "Valider": true when the password was changed (the window then closes).
    bool Valider();

    QLineEdit *current() const { return m_current; }
    QLineEdit *newPassword() const { return m_new; }
    QLineEdit *confirmation() const { return m_confirmation; }
    QWidget *okButton() const { return m_ok; }
    QWidget *cancelButton() const { return m_cancel; }

private:
    QWidget *makeButton(const QString &name, const QString &caption, std::function<void()> onClick);
    void refuse(int message, QLineEdit *field);
    void inform(const QString &text);

    AppContext &m_ctx;
    SalesDatabase &m_database;
    SecretStore &m_store;
    QLineEdit *m_current = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QWidget *m_ok = nullptr;
    QWidget *m_cancel = nullptr;
};
