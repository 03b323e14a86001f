#pragma once

#include "Interaction.h"

// The program's waits at run time: real modal loops, the desktop's standard dialogs, the
// desktop's handler for links, programs started directly (never through a shell).
class DesktopInteraction : public Interaction
{
public:
    int runModal(QDialog &dialog) override;
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) override;
    std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) override;
    QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &folder,
                           const QString &filter) override;
    QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &folder,
                           const QString &filter) override;
    std::optional<QString> askPassword(QWidget *parent, const QString &title, const QString &prompt,
                                       const QString &cancelCaption) override;
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QStringList &environment = {}) override;
    void notify(const QString &text) override;
    QDateTime now() const override;
    // Stops every running event loop, the open modal windows' included, so control comes
    // back to the program's entry, which returns the code. No window gets a close event,
    // so nothing asks again. Settings are already on disk: each is written when made.
    void quit(int exitCode) override;
};
