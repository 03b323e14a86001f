#pragma once

#include <QString>

// The program's one proper-case rule: a letter at the start of the text or after a blank,
// a tab or a line break is upper case, every other letter lower case. Punctuation does not
// start a word ("o'neil" gives "O'neil", "jean-pierre" gives "Jean-pierre").
QString toProperCase(const QString &text);
