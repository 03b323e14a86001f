#pragma once

#include <QDialog>

struct AppContext;
class QLabel;
class QLineEdit;
class SalesDatabase;
class SecretStore;
class SettingsStore;

// "Mot de passe de la base…": the current password, the new one twice. A base still on the
// built-in password (which anyone can read) is not asked for it: the window says instead
// that the base is protected only once a password is chosen. "Valider" keeps the new
// password in the desktop keyring as pending, gives it to the base in one step, then keeps
// it as the base's password; the safety copies get it too. Without a keyring nothing
// changes, since the next start could not open the base.
class FrmMotDePasse : public QDialog
{
    Q_OBJECT
public:
    FrmMotDePasse(AppContext &ctx, SalesDatabase &database, SecretStore &store,
                  const SettingsStore &settings, QWidget *parent = nullptr);

    // "Valider": true when the password was changed (the window then closes).
    bool Valider();

    QLineEdit *current() const { return m_current; }
    QLineEdit *newPassword() const { return m_new; }
    QLineEdit *confirmation() const { return m_confirmation; }
    QWidget *okButton() const { return m_ok; }
    QWidget *cancelButton() const { return m_cancel; }
    // Shown instead of the current password's field for a base on the built-in password.
    QLabel *notProtectedNote() const { return m_notProtected; }

private:
    QWidget *makeButton(const QString &name, const QString &caption, std::function<void()> onClick);
    void refuse(int message, QLineEdit *field);
    void inform(const QString &text);
    // Gives the safety copies the new password, with a progress window; the copies that
    // kept the old one, each with the reason.
    QStringList changeSafetyCopies(const QString &oldPassword, const QString &newPassword);

    AppContext &m_ctx;
    SalesDatabase &m_database;
    SecretStore &m_store;
    QLineEdit *m_current = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QWidget *m_ok = nullptr;
    QWidget *m_cancel = nullptr;
    QLabel *m_notProtected = nullptr;
    bool m_protected;
};
