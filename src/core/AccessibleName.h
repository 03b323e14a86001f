#pragma once

class QString;
class QWidget;

// Names for accessibility tools. A control that shows no text of its own (a box, a list)
// takes the caption shown beside or above it.
namespace AccessibleName {
// The caption as it reads: "&Nom :" is "Nom", "Prix && remise" is "Prix & remise",
// "Type de Produit " is "Type de Produit".
QString fromCaption(const QString &caption);
// Names the control after the caption.
void set(QWidget *control, const QString &caption);
} // namespace AccessibleName
