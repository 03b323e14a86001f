#pragma once

#include <QString>

class QLabel;
class QWidget;

// Values that come from outside (a mail, the database, a phrase file, a setting) shown as
// they are written. Qt takes a label's or a tooltip's text for HTML when it looks like HTML,
// and then loads what an <img> names: a value holding <img src="/dev/zero"> would eat the
// memory, one naming a pipe would block the window for ever. Every window shows such values
// through these.
namespace PlainText {
// The label shows the text as plain text, now and whatever is set later.
void setText(QLabel *label, const QString &text);
// A new label that shows its text as plain text.
QLabel *label(const QString &text, QWidget *parent);
// A tooltip that shows the text as written: a text Qt would take for HTML is escaped (line
// breaks kept), any other stays as it is.
QString toolTip(const QString &text);
void setToolTip(QWidget *widget, const QString &text);
// A window title that shows the text whole: "[*]" is not taken for the changed-marker.
QString windowTitle(const QString &text);
void setWindowTitle(QWidget *window, const QString &text);
} // namespace PlainText
