#include "PhraseFile.h"

#include "AppContext.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes Windows leaves
// undefined there (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value,
// as Windows itself maps them, so every byte reads and writes back unchanged.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(Windows1252High[byte - 0x80])
                                               : QChar(char16_t{byte});
    }
    return text;
}

// The Windows-1252 byte of a character, or nothing when the code page has no place for it.
std::optional<char> windows1252Byte(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (int i = 0; i < 32; ++i) {
        if (Windows1252High[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

bool isPlainAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// UTF-16 read from a file may hold halves of surrogate pairs that belong to nothing: they
// are no character, and no file could hold them again.
QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// Splits at CRLF, LF or CR. A last line without its line end still counts.
QList<QStringView> lines(const QString &text)
{
    QList<QStringView> result;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c != u'\r' && c != u'\n')
            continue;
        result.append(all.sliced(start, i - start));
        if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        result.append(all.sliced(start));
    return result;
}

QString withoutTabs(QStringView text)
{
    QString result = text.toString();
    result.remove(u'\t');
    return result;
}

// Stores one line's phrase; false when the line names no phrase.
bool storePhrase(QStringView line, PhraseTable &table)
{
    const qsizetype firstSeparator = line.indexOf(PhraseFile::Separator);
    if (firstSeparator < 0)
        return false;
    const QStringView key = line.first(firstSeparator);
    QStringView text = line.sliced(firstSeparator + PhraseFile::Separator.size());
    // Pieces after the second are not part of the phrase.
    const qsizetype secondSeparator = text.indexOf(PhraseFile::Separator);
    if (secondSeparator >= 0)
        text = text.first(secondSeparator);

    // The index is what follows the letter; change marks ("B") anywhere in it are ignored.
    QString indexText = key.sliced(std::min<qsizetype>(1, key.size())).trimmed().toString();
    indexText.remove(u'B');
    bool isNumber = false;
    const int index = indexText.trimmed().toInt(&isNumber);
    if (!isNumber || index < 0)
        return false;

    const QChar letter = key.isEmpty() ? QChar(u'B') : key.front();
    if (letter == u'A') {
        if (index >= PhraseTable::LabelCount)
            return false;
        table.LabelPhrases[index] = withoutTabs(text);
    } else if (letter == u'C') {
        if (index == 12)
            table.CaptionNP = withoutTabs(text);
        else if (index == 13)
            table.CaptionLib2 = withoutTabs(text);
        else if (index < PhraseTable::CaptionCount)
            table.CaptionPhrases[index] = withoutTabs(text);
        else
            return false;
    } else {
        if (index < 1 || index > PhraseTable::MessageCount)
            return false;
        QString message = withoutTabs(text);
        // A file holds only the start of the quit question; the title is the program's.
        if (index == 1)
            message += u' ' + ApplicationTitle + u" ?"_s;
        table.MessagePhrases[index - 1] = message;
    }
    return true;
}

std::optional<QByteArray> readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// A key or text must stay on its line.
QString oneLine(QString text)
{
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

QString PhraseFile::decode(const QByteArray &bytes)
{
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        // Drops the byte-order mark; a broken end becomes a replacement character.
        QStringDecoder decoder(*marked, QStringConverter::Flag::Stateless);
        return withoutLoneSurrogates(decoder.decode(bytes));
    }
    if (!isPlainAscii(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return decodeWindows1252(bytes);
}

QByteArray PhraseFile::encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool fits = true;
    for (const QChar c : text) {
        const auto byte = windows1252Byte(c.unicode());
        if (!byte) {
            fits = false;
            break;
        }
        bytes.append(*byte);
    }
    // Windows-1252 bytes can look like UTF-8 ("Ã©" is the UTF-8 of "é"): such text would
    // not read back as written, so it goes out as UTF-8 too.
    if (fits && decode(bytes) == text)
        return bytes;
    static constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
    return QByteArray(Utf8Mark) + text.toUtf8();
}

int PhraseFile::loadPhraseText(const QByteArray &bytes, PhraseTable &table)
{
    const QString text = decode(bytes);
    int stored = 0;
    for (const QStringView line : lines(text)) {
        if (storePhrase(line, table))
            ++stored;
    }
    return stored;
}

std::optional<int> PhraseFile::LoadPhraseFile(const QString &path, PhraseTable &table)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return loadPhraseText(*bytes, table);
}

std::optional<QList<PhraseEntry>> PhraseFile::readEntries(const QString &path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    const QString text = decode(*bytes);
    QList<PhraseEntry> entries;
    QSet<QString> keys;
    for (const QStringView line : lines(text)) {
        const qsizetype separator = line.indexOf(Separator);
        if (separator < 0)
            continue;
        const QString key = line.first(separator).toString();
        if (keys.contains(key))
            continue;
        keys.insert(key);
        entries.append({key, withoutTabs(line.sliced(separator + Separator.size())),
                        line.contains(ChangedSeparator)});
    }
    return entries;
}

QList<PhraseEntry> PhraseFile::entriesFromTable(const PhraseTable &table)
{
    QList<PhraseEntry> entries;
    const auto add = [&entries](const QString &key, const QString &text) {
        if (!text.trimmed().isEmpty())
            entries.append({key, text, false});
    };
    for (int i = 0; i < PhraseTable::LabelCount; ++i)
        add(u'A' + QString::number(i), table.LabelPhrases[i]);
    for (int i = 0; i < PhraseTable::MessageCount; ++i)
        add(u'B' + QString::number(i + 1), table.MessagePhrases[i]);
    for (int i = 0; i < PhraseTable::CaptionCount; ++i)
        add(u'C' + QString::number(i), table.CaptionPhrases[i]);
    return entries;
}

PhraseFileStatus PhraseFile::writeEntries(const QString &path, const QList<PhraseEntry> &entries)
{
    QString text;
    for (const PhraseEntry &entry : entries) {
        text += oneLine(entry.key) + (entry.changed ? ChangedSeparator : Separator) +
                oneLine(entry.text) + u"\r\n"_s;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return PhraseFileStatus::failure(
            PhraseText::message(Messages::PhraseFileWriteFailed, {path, file.errorString()}));
    }
    file.write(encode(text));
    if (!file.commit()) {
        return PhraseFileStatus::failure(
            PhraseText::message(Messages::PhraseFileWriteFailed, {path, file.errorString()}));
    }
    return PhraseFileStatus::success();
}
