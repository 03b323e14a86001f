#pragma once

#include "PhraseTable.h"
#include "PhraseText.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

using namespace Qt::StringLiterals;

// Outcome of a phrase-file operation. Nothing here shows anything: the window that called
// decides how to show a failure's message.
struct PhraseFileStatus
{
    bool ok = true;
    PhraseText message; // what went wrong, in words a seller understands

    explicit operator bool() const { return ok; }
    static PhraseFileStatus success() { return {}; }
    static PhraseFileStatus failure(const PhraseText &why) { return {false, why}; }
};

// One line of a phrase file as the phrase editor lists it: the key as written (it may
// carry change marks, "A12B"), the text, and whether the line is marked as changed.
struct PhraseEntry
{
    QString key;
    QString text;
    bool changed = false;

    bool operator==(const PhraseEntry &) const = default;
};

// The phrase file format: one phrase a line, "key#:#text" or "keyB#:#text" for a phrase
// changed in the phrase editor. Keys: "A" n label n, "B" n message n - 1, "C" n caption n,
// C12 the NP check box, C13 the civility label; any other first letter reads as "B".
//
// Files are Windows-1252 with CRLF line ends, as the phrase files have always been. The
// reader also takes UTF-8 (with or without byte-order mark) and UTF-16 with a byte-order
// mark, and lines ended by CRLF, LF or CR.
class PhraseFile
{
public:
    static inline const QString Separator = u"#:#"_s;
    static inline const QString ChangedSeparator = u"B#:#"_s;

    // Reads a phrase file into the table; phrases the file does not name keep their
    // content, malformed lines are skipped. Returns the number of phrases stored, or
    // nothing when the file cannot be read.
    static std::optional<int> LoadPhraseFile(const QString &path, PhraseTable &table);
    // The same from the file's bytes.
    static int loadPhraseText(const QByteArray &bytes, PhraseTable &table);

    // The phrase editor's reading of a file: every line with a separator, in file order,
    // key before the first separator, text after it without tabs, a repeated key skipped.
    static std::optional<QList<PhraseEntry>> readEntries(const QString &path);
    // The phrases in use as editor entries: "A" + index, "B" + (index + 1), "C" + index,
    // blank phrases left out. The quit question is listed with the title it holds.
    static QList<PhraseEntry> entriesFromTable(const PhraseTable &table);
    // Writes one line per entry, CRLF ended. The file is replaced whole or not at all.
    static PhraseFileStatus writeEntries(const QString &path, const QList<PhraseEntry> &entries);

    // Text of a phrase file's bytes: by byte-order mark; else UTF-8 when the bytes are
    // valid UTF-8 and not plain ASCII; else Windows-1252.
    static QString decode(const QByteArray &bytes);
    // Bytes of a phrase file's text: Windows-1252 when every character has a place in it
    // and the bytes read back as the same text, else UTF-8 with a byte-order mark, so that
    // nothing is lost and the reader knows it.
    static QByteArray encode(const QString &text);
};
