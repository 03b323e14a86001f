/*
 * Lowers the whole text, then raises each letter at its start or after a blank, tab or line break,
 * so "mcDONALD jr" gives "Mcdonald Jr".
 */
#include "ProperCase.h"

QString toProperCase(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            wordStart = true;
        } else if (c.isLetter()) {
            if (wordStart)
                result[i] = c.toUpper();
            wordStart = false;
        } else {
            // Digits and punctuation continue the word they are in.
            wordStart = false;
        }
    }
    return result;
}
