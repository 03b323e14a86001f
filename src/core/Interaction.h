#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QColor;
class QDateTime;
class QDialog;
class QFont;
class QUrl;
class QWidget;

// Every point where the program waits for a person or the outside world. Windows call
// these instead of QDialog::exec, the standard dialogs, QDesktopServices or QProcess, so a
// test answers them without a modal loop (tests/support/ScriptedInteraction.h).
class Interaction
{
public:
    virtual ~Interaction() = default;

    // Shows a window modally; returns when it has closed, with QDialog::exec's result.
    virtual int runModal(QDialog &dialog) = 0;
    virtual std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) = 0;
    virtual std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) = 0;
    // Empty when cancelled.
    virtual QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter) = 0;
    virtual QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter) = 0;
    // A password typed in a masked field; nothing when cancelled. cancelCaption: the
    // cancel button's text in the user's language (empty: Qt's own).
    virtual std::optional<QString> askPassword(QWidget *parent, const QString &title,
                                               const QString &prompt,
                                               const QString &cancelCaption = QString()) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a program without a shell; false when it could not start. environment: entries
    // "NAME=value" added to the program's environment (the program's own way of reading
    // values that cannot travel as arguments).
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QStringList &environment = {}) = 0;
    // A desktop notification (the freedesktop Notifications service), for news the seller
    // should see while working in another window; nothing happens when the desktop has none.
    virtual void notify(const QString &text) = 0;
    virtual QDateTime now() const = 0;
    // Ends the program at once (the quit question's "Oui").
    virtual void quit(int exitCode) = 0;
};
