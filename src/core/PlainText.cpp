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
    // Qt shows a tooltip as HTML when it might be rich text: such a text is escaped, line
    // breaks kept; any other is shown as plain text already.
    if (!Qt::mightBeRichText(text))
        return text;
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
