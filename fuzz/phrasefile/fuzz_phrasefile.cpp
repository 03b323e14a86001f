#include "PhraseFile.h"
#include "PhraseTable.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

// Reads arbitrary bytes as a phrase file, then checks that whatever text they decode to is
// written back in a form that reads as the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    PhraseTable table;
    const int stored = PhraseFile::loadPhraseText(bytes, table);
    if (stored < 0)
        std::abort();

    const QString text = PhraseFile::decode(bytes);
    if (PhraseFile::decode(PhraseFile::encode(text)) != text)
        std::abort();
    return 0;
}
