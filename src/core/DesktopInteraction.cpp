/*
 * Carries out each Interaction call against the real desktop: the choice dialogs give an empty
 * optional or an empty string when the user cancels, links go to the desktop's handler, programs
 * start detached with their own argument list, and notices go over the session bus without waiting
 * for an answer. The class has no fields, so no state is shared between calls and they may come in
 * any order.
 */
#include "DesktopInteraction.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QUrl>

using namespace Qt::StringLiterals;

int DesktopInteraction::runModal(QDialog &dialog)
{
    // Blocks in the dialog's own event loop and hands back its result code, Accepted or Rejected
    // unless the dialog ends with another value passed to done.
    return dialog.exec();
}

std::optional<QFont> DesktopInteraction::chooseFont(QWidget *parent, const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    // The flag, not the font, tells a cancel apart, since getFont still returns a font when the
    // user cancels.
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> DesktopInteraction::chooseColour(QWidget *parent, const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, parent);
    // getColor returns an invalid colour when the user cancels, which becomes an empty optional
    // here.
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

QString DesktopInteraction::chooseOpenFile(QWidget *parent, const QString &caption,
                                           const QString &folder, const QString &filter)
{
    // An empty string means the user cancelled.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString DesktopInteraction::chooseSaveFile(QWidget *parent, const QString &caption,
                                           const QString &folder, const QString &filter)
{
    // An empty string means the user cancelled; asking before an existing file is replaced is left
    // to the dialog itself.
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

std::optional<QString> DesktopInteraction::askPassword(QWidget *parent, const QString &title,
                                                       const QString &prompt,
                                                       const QString &cancelCaption)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    // Typed characters are masked on screen; the text comes back as typed, without trimming.
    dialog.setTextEchoMode(QLineEdit::Password);
    // A prompt that names a file is long: it wraps instead of widening the window.
    if (auto *label = dialog.findChild<QLabel *>()) {
        // Plain text, so a file name holding markup characters shows as written.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMinimumWidth(dialog.fontMetrics().averageCharWidth() * 50);
    }
    // An empty caption keeps the dialog's own cancel text.
    if (!cancelCaption.isEmpty())
        dialog.setCancelButtonText(cancelCaption);
    // Escape, closing the window and the cancel button all reject and give an empty optional,
    // while an accepted empty password comes back as an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool DesktopInteraction::openUrl(const QUrl &url)
{
    // An invalid URL never reaches the desktop; the result is also false when no handler takes the
    // link.
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopInteraction::startProgram(const QString &program, const QStringList &arguments,
                                      const QStringList &environment)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // With no entries the child inherits this process's environment unchanged; otherwise the
    // entries are laid over a copy of it, replacing variables of the same name.
    if (!environment.isEmpty()) {
        QProcessEnvironment added = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : environment) {
            // Each entry is split at its first '=': "A=b=c" sets A to "b=c", while an entry with
            // no '=' or one starting with '=' is skipped.
            const qsizetype equals = entry.indexOf(u'=');
            if (equals > 0)
                added.insert(entry.left(equals), entry.mid(equals + 1));
        }
        process.setProcessEnvironment(added);
    }
    // The child is not tied to this QProcess, which is destroyed on return; the result only tells
    // whether the program started.
    return process.startDetached();
}

void DesktopInteraction::notify(const QString &text)
{
    // The text goes in the summary, which servers never read as markup; nobody waits for
    // the answer.
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
        u"org.freedesktop.Notifications"_s, u"Notify"_s);
    // Notify's arguments in order: application name, 0 so no earlier notice is replaced, icon
    // name, summary, empty body, no actions, no hints, and -1 to leave the timeout to the server.
    call << u"Kadrun"_s << uint(0) << u"kadrun"_s << text << QString() << QStringList()
         << QVariantMap() << int(-1);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the notice is dropped silently.
    if (bus.isConnected())
        bus.send(call);
}

QDateTime DesktopInteraction::now() const
{
    return QDateTime::currentDateTime();
}

void DesktopInteraction::quit(int exitCode)
{
    // Returns at once; each loop ends when control goes back to it.
    QCoreApplication::exit(exitCode);
}
