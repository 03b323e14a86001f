#include "DesktopInteraction.h"

#include <QColorDialog>
#include <QCoreApplication>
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

int DesktopInteraction::runModal(QDialog &dialog)
{
    return dialog.exec();
}

std::optional<QFont> DesktopInteraction::chooseFont(QWidget *parent, const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> DesktopInteraction::chooseColour(QWidget *parent, const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, parent);
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

QString DesktopInteraction::chooseOpenFile(QWidget *parent, const QString &caption,
                                           const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString DesktopInteraction::chooseSaveFile(QWidget *parent, const QString &caption,
                                           const QString &folder, const QString &filter)
{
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
    dialog.setTextEchoMode(QLineEdit::Password);
    // A prompt that names a file is long: it wraps instead of widening the window.
    if (auto *label = dialog.findChild<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMinimumWidth(dialog.fontMetrics().averageCharWidth() * 50);
    }
    if (!cancelCaption.isEmpty())
        dialog.setCancelButtonText(cancelCaption);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool DesktopInteraction::openUrl(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopInteraction::startProgram(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

QDateTime DesktopInteraction::now() const
{
    return QDateTime::currentDateTime();
}

void DesktopInteraction::quit(int exitCode)
{
    QCoreApplication::exit(exitCode);
}
