#include "PlainText.h"

#include <QLabel>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace PlainText {

void setText(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *made = new QLabel(parent);
    setText(made, text);
    return made;
}

QString toolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Qt::convertFromPlainText escapes the markup and keeps the line breaks; the result is
    // always taken for rich text, so it is never read as HTML of its own.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void setToolTip(QWidget *widget, const QString &text)
{
    widget->setToolTip(toolTip(text));
}

QString windowTitle(const QString &text)
{
    QString title = text;
    // Qt shows "[*][*]" as "[*]".
    title.replace(u"[*]"_s, u"[*][*]"_s);
    return title;
}

void setWindowTitle(QWidget *window, const QString &text)
{
    window->setWindowTitle(windowTitle(text));
}

} // namespace PlainText
