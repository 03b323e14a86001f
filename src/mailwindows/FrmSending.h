#pragma once

#include <QDialog>

struct AppContext;
class QLabel;
class QProgressBar;

// What the user sees while a message leaves by SMTP: to whom it goes, how much of it went out,
// and "Annuler". The sending itself runs on another thread; the window only shows it and
// asks for the stop ("Annuler", Escape or the close box).
class FrmSending : public QDialog
{
    Q_OBJECT
public:
    FrmSending(AppContext &ctx, const QString &recipient, QWidget *parent = nullptr);

    // sent of total bytes have gone out.
    void showProgress(qint64 sent, qint64 total);
    QProgressBar *bar() const { return m_bar; }

signals:
    void cancelAsked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
};
