/*
 * Turns a caption into a spoken name: the access-key marks are removed, the whitespace is
 * simplified, trailing colons are dropped, and the result is trimmed; set() applies it to a
 * non-null widget.
 */
#include "AccessibleName.h"

#include <QString>
#include <QWidget>

QString AccessibleName::fromCaption(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                text += caption[++i];
            continue;
        }
        text += caption[i];
    }
    text = text.simplified();
    // Every trailing colon goes, not just one: "Total::" becomes "Total".
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

void AccessibleName::set(QWidget *control, const QString &caption)
{
    if (control)
        control->setAccessibleName(fromCaption(caption));
}
