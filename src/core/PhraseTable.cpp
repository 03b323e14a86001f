/*
 * Reads label phrases with their access-key ampersands removed.
 */
#include "PhraseTable.h"

QString PhraseTable::plainLabel(int index) const
{
    if (index < 0 || index >= LabelCount)
        return {};
    QString text = LabelPhrases[index];
    return text.remove(u'&');
}
