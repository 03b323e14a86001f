#pragma once

#include <QDialog>

struct AppContext;
class QLabel;

// The about box: the application title and its motto, and a link strip "Ss" that opens
// the author's web site. The strip shows its row of underscores only while the pointer is
// over it.
class FrmAP : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAP(AppContext &ctx, QWidget *parent = nullptr);

    // Shows the about box modally (the "HELP:ABOUT" command).
    static void showAbout(AppContext &ctx, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openWebSite();

    AppContext &m_ctx;
    QLabel *m_link = nullptr;
};
