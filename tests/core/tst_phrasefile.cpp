/*
 * Checks PhraseFile, which reads phrase files made of key#:#text lines into a PhraseTable and
 * writes edited entries back, together with the built-in texts from
 * PhraseTable::LoadDefaultPhrases. A key is a letter (A labels, B messages, C captions), then an
 * index, then optional B change marks. loadPhraseText works on bytes and returns how many lines it
 * used; LoadPhraseFile does the same from disk and gives nullopt when the file cannot be opened.
 * The shipped language files in the source data folder must fill every phrase and keep distinct
 * menu access keys. The writer path runs entriesFromTable, writeEntries, then readEntries, and its
 * output must load back through LoadPhraseFile.
 */
#include "AppContext.h"
#include "KadrunPaths.h"
#include "PhraseFile.h"
#include "PhraseTable.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A phrase of the table by its file key: "A12", "B1" (message 0), "C3", "NP", "Lib2".
QString phrase(const PhraseTable &table, const QString &where)
{
    if (where == u"NP")
        return table.CaptionNP;
    if (where == u"Lib2")
        return table.CaptionLib2;
    // mid(1).toInt() would give 0 for keys like NP, but those have already returned above.
    const int index = where.mid(1).toInt();
    switch (where.front().unicode()) {
    case 'A':
        return table.LabelPhrases.at(index);
    case 'B':
        // File key B1 is MessagePhrases[0], so each B index is one higher than the table's.
        return table.MessagePhrases.at(index - 1);
    default:
        // Any other letter, C in practice, reads a caption.
        return table.CaptionPhrases.at(index);
    }
}

PhraseTable builtIn()
{
    PhraseTable table;
    table.LoadDefaultPhrases();
    return table;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString shippedLanguageFolder()
{
    // The macro is a string literal joined to "/Langues" at compile time, so the files are read
    // from the source tree.
    return QString::fromUtf8(KADRUN_SOURCE_DATA_DIR "/Langues");
}

// The letter after "&" in a caption, upper case.
QChar accessKey(const QString &caption)
{
    const qsizetype amp = caption.indexOf(u'&');
    // This gives a null QChar when there is no "&" or it is the last character: "&Fichier" gives
    // 'F' and "Fichier&" gives none.
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

} // namespace

class TestPhraseFile : public QObject
{
    Q_OBJECT

private slots:
    void readsEachLine_data();
    void readsEachLine();
    void lineEnds_data();
    void lineEnds();
    void skippedLinesChangeNothing_data();
    void skippedLinesChangeNothing();
    void windows1252HighHalf();
    void fileKeepsPhrasesItDoesNotName();
    void missingFileIsReported();

    void builtInTexts_data();
    void builtInTexts();
    void builtInLeavesCaptionsAlone();

    void shippedFilesFillEveryPhrase_data();
    void shippedFilesFillEveryPhrase();
    void frenchFileHoldsTheBuiltInTexts();
    void shippedMenusHaveDistinctAccessKeys_data();
    void shippedMenusHaveDistinctAccessKeys();

    void writerRoundTrips();
    void writerKeepsChangeMarks();
    void writerEncoding_data();
    void writerEncoding();
    void writerFailureIsReported();
    void editorReadingRules();
};

void TestPhraseFile::readsEachLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("expected");

    // ApplicationTitle is added after the B1 text, with a blank before it and " ?" after.
    const QString title = ApplicationTitle;
    QTest::newRow("quit question gets the title")
        << QByteArray("B1#:#Quitter\r\n") << "B1" << QString(u"Quitter " + title + u" ?");
    QTest::newRow("label") << QByteArray("A21#:#&Fichier\r\n") << "A21"
                           << "&Fichier";
    // Trailing B letters after the index are change marks, dropped from the key whether there is
    // one or several.
    QTest::newRow("change mark") << QByteArray("A12B#:#par Email\r\n") << "A12"
                                 << "par Email";
    QTest::newRow("several change marks") << QByteArray("A12BBB#:#par Email\r\n") << "A12"
                                          << "par Email";
    // Tabs are removed anywhere in the text, while blanks at either end are kept.
    QTest::newRow("tabs removed") << QByteArray("A3#:#\t\tIm\tprimer\t\r\n") << "A3"
                                  << "Imprimer";
    QTest::newRow("trailing blank kept")
        << QByteArray("A65#:#Générer une licence \r\n") << "A65" << u"Générer une licence "_s;
    QTest::newRow("leading blank kept") << QByteArray("B20#:# Pour vous\r\n") << "B20"
                                        << " Pour vous";
    QTest::newRow("empty text") << QByteArray("A7#:#\r\n") << "A7"
                                << "";
    // Blanks around the index are tolerated.
    QTest::newRow("blanks around the index") << QByteArray("A 7 #:#Sept\r\n") << "A7"
                                             << "Sept";
    QTest::newRow("last message") << QByteArray("B39#:#Vente %1\r\n") << "B39"
                                  << "Vente %1";
    QTest::newRow("caption") << QByteArray("C11#:#Voir\r\n") << "C11"
                             << "Voir";
    QTest::newRow("C12 is the NP caption") << QByteArray("C12#:#Nom en premier\r\n") << "NP"
                                           << "Nom en premier";
    QTest::newRow("C13 is the civility caption")
        << QByteArray("C13#:#Civilité\r\n") << "Lib2" << u"Civilité"_s;
    // Only upper-case A and C are recognised; any other letter, lower-case a included, is read as
    // a message key.
    QTest::newRow("other letter reads as B") << QByteArray("Z5#:#Texte\r\n") << "B5"
                                             << "Texte";
    QTest::newRow("lower-case a reads as B") << QByteArray("a5#:#Texte\r\n") << "B5"
                                             << "Texte";
    // A second separator ends the text when loading, while readEntries keeps it (see
    // editorReadingRules).
    QTest::newRow("pieces after the second ignored") << QByteArray("A1#:#un#:#deux\r\n") << "A1"
                                                     << "un";
    // Without a mark, bytes that are not valid UTF-8 are read as Windows-1252, and valid UTF-8 is
    // read as UTF-8.
    QTest::newRow("windows-1252") << QByteArray("A1#:#\xE9t\xE9 \x80 \x9C\r\n") << "A1"
                                  << u"été € œ"_s;
    QTest::newRow("utf-8") << QByteArray("A1#:#\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\r\n") << "A1"
                           << u"été €"_s;
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                   "A1#:#\xC3\xA9t\xC3\xA9\r\n")
                                     << "A1" << u"été"_s;
    QTest::newRow("utf-8 mark, ascii text") << QByteArray("\xEF\xBB\xBF"
                                                          "A1#:#Oui\r\n")
                                            << "A1"
                                            << "Oui";
    // The length is given explicitly because the UTF-16 bytes contain zeros that would end a C
    // string.
    QTest::newRow("utf-16 with mark") << QByteArray("\xFF\xFE"
                                                    "A\0"
                                                    "1\0"
                                                    "#\0"
                                                    ":\0"
                                                    "#\0"
                                                    "\xE9\0"
                                                    "\r\0"
                                                    "\n\0",
                                                    18)
                                      << "A1" << u"é"_s;
    // A broken surrogate pair and a dangling odd byte each become U+FFFD, and the line is still
    // read.
    QTest::newRow("utf-16, broken pair and end") << QByteArray("\xFF\xFE"
                                                               "A\0"
                                                               "1\0"
                                                               "#\0"
                                                               ":\0"
                                                               "#\0"
                                                               "\x00\xD8"
                                                               "x\0"
                                                               "\xFF",
                                                               17)
                                                 << "A1" << u"\uFFFDx\uFFFD"_s;
}

void TestPhraseFile::readsEachLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    QFETCH(QString, expected);

    PhraseTable table;
    // Each row holds exactly one usable line.
    QCOMPARE(PhraseFile::loadPhraseText(bytes, table), 1);
    QCOMPARE(phrase(table, where), expected);
}

void TestPhraseFile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CRLF") << QByteArray("A1#:#un\r\nA2#:#deux\r\n");
    QTest::newRow("LF") << QByteArray("A1#:#un\nA2#:#deux\n");
    QTest::newRow("CR") << QByteArray("A1#:#un\rA2#:#deux\r");
    // Blank lines are skipped, and a last line without an end is still read.
    QTest::newRow("mixed, blank lines, no last end") << QByteArray("\r\nA1#:#un\n\n\rA2#:#deux");
}

void TestPhraseFile::lineEnds()
{
    QFETCH(QByteArray, bytes);
    PhraseTable table;
    QCOMPARE(PhraseFile::loadPhraseText(bytes, table), 2);
    QCOMPARE(table.LabelPhrases[1], u"un");
    QCOMPARE(table.LabelPhrases[2], u"deux");
}

void TestPhraseFile::skippedLinesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no separator") << QByteArray("A1 Nouvelle base\r\n");
    QTest::newRow("half separator") << QByteArray("A1#:Nouvelle base\r\n");
    QTest::newRow("index not a number") << QByteArray("Ax#:#texte\r\n");
    QTest::newRow("no index") << QByteArray("A#:#texte\r\n");
    QTest::newRow("no key") << QByteArray("#:#texte\r\n");
    QTest::newRow("negative index") << QByteArray("A-1#:#texte\r\n");
    // LabelCount itself is one past the last label.
    QTest::newRow("label out of range")
        << QByteArray("A" + QByteArray::number(PhraseTable::LabelCount) + "#:#texte\r\n");
    QTest::newRow("message 0 does not exist") << QByteArray("B0#:#texte\r\n");
    // B keys run from 1 to MessageCount, so MessageCount + 1 is one past the last.
    QTest::newRow("message out of range")
        << QByteArray("B" + QByteArray::number(PhraseTable::MessageCount + 1) + "#:#texte\r\n");
    // C12 and C13 map to the two named captions, and C14 has no place.
    QTest::newRow("caption out of range") << QByteArray("C14#:#texte\r\n");
    // An index too large for an int is rejected, not wrapped around.
    QTest::newRow("huge index") << QByteArray("A99999999999999999999#:#texte\r\n");
    QTest::newRow("empty file") << QByteArray();
    // The explicit length 5 keeps the leading zero byte.
    QTest::newRow("binary") << QByteArray("\x00\xFF\xFE\x01#", 5);
}

void TestPhraseFile::skippedLinesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    PhraseTable table;
    // A known text in label 1 shows that a skipped line leaves existing text alone.
    table.LabelPhrases[1] = u"avant"_s;
    const PhraseTable before = table;
    // A good line after the bad one is still read.
    QCOMPARE(PhraseFile::loadPhraseText(bytes + "\r\nA2#:#ensuite\r\n", table), 1);
    // The good line A2 is cleared again so that the whole table can be compared with its earlier
    // state.
    table.LabelPhrases[2].clear();
    QVERIFY(table == before);
}

void TestPhraseFile::windows1252HighHalf()
{
    QByteArray high;
    // All 128 bytes of the high half, from 0x80 to 0xFF.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        high.append(static_cast<char>(byte));
    const QString text = PhraseFile::decode(high);
    // Each byte decodes to exactly one character.
    QCOMPARE(text.size(), high.size());
    // Every byte comes back as it was, the five Windows leaves undefined included.
    QCOMPARE(PhraseFile::encode(text), high);

    // Qt's own codec serves as a reference when this Qt build has one.
    QStringDecoder system("Windows-1252");
    if (!system.isValid())
        QSKIP("this Qt has no Windows-1252 to compare with");
    const QString reference = system.decode(high);
    for (int i = 0; i < high.size(); ++i) {
        if (QByteArrayView("\x81\x8D\x8F\x90\x9D").contains(high[i]))
            continue;
        // The failure message gives the byte in hex, since i counts from 0x80.
        QVERIFY2(text[i] == reference[i], qPrintable(QString::number(0x80 + i, 16)));
    }
}

void TestPhraseFile::fileKeepsPhrasesItDoesNotName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"peu.lng"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only label 21 and B3 (message 2) are named.
    file.write("A21#:#&File\r\nB3#:#Done!\r\n");
    file.close();

    PhraseTable table = builtIn();
    QCOMPARE(PhraseFile::LoadPhraseFile(path, table), 2);
    QCOMPARE(table.LabelPhrases[21], u"&File");
    QCOMPARE(table.MessagePhrases[2], u"Done!");
    QCOMPARE(table.LabelPhrases[0], u"&Nouvelle base");
    // Phrases the file does not name keep the built-in texts already in the table: loading writes
    // on top of what is there.
    QCOMPARE(table.MessagePhrases[1], builtIn().MessagePhrases[1]);
}

void TestPhraseFile::missingFileIsReported()
{
    PhraseTable table = builtIn();
    // A file that cannot be opened gives nullopt rather than a count of 0, and the table is left
    // as it was.
    QCOMPARE(PhraseFile::LoadPhraseFile(u"/nonexistent/defaut.lng"_s, table), std::nullopt);
    QVERIFY(table == builtIn());
}

void TestPhraseFile::builtInTexts_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first label") << "A0"
                                 << "&Nouvelle base";
    QTest::newRow("trailing blank") << "A42" << u"Base de données de "_s;
    QTest::newRow("trailing blank 2") << "A50"
                                      << "Type de Produit ";
    QTest::newRow("trailing blank 3") << "A112" << u"Ventes de l'année "_s;
    QTest::newRow("as spelt") << "A110"
                              << "Tous les ventes";
    QTest::newRow("last label") << "A124" << u"Années"_s;
    QTest::newRow("quit question") << "B1"
                                   << "Voulez vous vraiement quitter Ostrel Ventes ?";
    QTest::newRow("as spelt 2") << "B5" << u"Mise à jour éffectuée !"_s;
    QTest::newRow("leading blank") << "B20" << u" Pour gérer facilement vos ventes !"_s;
    // Key B34 is message 33, which has no built-in text.
    QTest::newRow("message 33 has no text") << "B34"
                                            << "";
    QTest::newRow("last message") << "B38"
                                  << "Logiciel";
}

void TestPhraseFile::builtInTexts()
{
    QFETCH(QString, where);
    QFETCH(QString, expected);
    QCOMPARE(phrase(builtIn(), where), expected);
}

void TestPhraseFile::builtInLeavesCaptionsAlone()
{
    PhraseTable table;
    table.CaptionPhrases[3] = u"Société"_s;
    table.CaptionNP = u"NP"_s;
    table.LoadDefaultPhrases();
    QCOMPARE(table.CaptionPhrases[3], u"Société");
    QCOMPARE(table.CaptionPhrases[0], QString());
    QCOMPARE(table.CaptionNP, u"NP");
    // LoadDefaultPhrases fills only labels and messages: a caption set beforehand keeps its text
    // and the rest stay empty.
    QCOMPARE(table.CaptionLib2, QString());
}

void TestPhraseFile::shippedFilesFillEveryPhrase_data()
{
    QTest::addColumn<QString>("fileName");
    const QStringList names = QDir(shippedLanguageFolder()).entryList({u"*.lng"_s});
    // The list must be exactly the three shipped files, so any added or renamed file fails here.
    QCOMPARE(names, QStringList({u"English.lng"_s, u"Francais.lng"_s, u"Spanish.lng"_s}));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestPhraseFile::shippedFilesFillEveryPhrase()
{
    QFETCH(QString, fileName);
    const QByteArray bytes = readBytes(shippedLanguageFolder() + u'/' + fileName);
    // Windows-1252 with CRLF: exchangeable with the phrase files already in use.
    QVERIFY(!bytes.isEmpty());
    // There must be no UTF-8 mark, and the LF count and the CR count must each equal the CRLF
    // count, so every line ends with CRLF.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));

    PhraseTable table;
    QVERIFY(PhraseFile::loadPhraseText(bytes, table) > 0);
    const PhraseTable reference = builtIn();
    for (int i = 0; i < PhraseTable::LabelCount; ++i)
        QVERIFY2(!table.LabelPhrases[i].trimmed().isEmpty(), qPrintable(u"A" + QString::number(i)));
    for (int i = 0; i < PhraseTable::MessageCount; ++i) {
        // A message without built-in text, such as message 33, may stay empty in a shipped file
        // too.
        if (!reference.MessagePhrases[i].isEmpty())
            QVERIFY2(!table.MessagePhrases[i].trimmed().isEmpty(),
                     qPrintable(u"B" + QString::number(i + 1)));
    }
    for (int i = 0; i < PhraseTable::CaptionCount; ++i)
        QVERIFY2(!table.CaptionPhrases[i].trimmed().isEmpty(),
                 qPrintable(u"C" + QString::number(i)));
    QVERIFY(!table.CaptionNP.trimmed().isEmpty());
    QVERIFY(!table.CaptionLib2.trimmed().isEmpty());
    // Texts that others extend keep their trailing blank.
    for (const int i : {42, 50, 51, 65, 112})
        QVERIFY2(table.LabelPhrases[i].endsWith(u' '), qPrintable(u"A" + QString::number(i)));
    // Read from a file, the quit question ends with the title, because loading adds it.
    QVERIFY(table.MessagePhrases[0].endsWith(u' ' + ApplicationTitle + u" ?"));
}

void TestPhraseFile::frenchFileHoldsTheBuiltInTexts()
{
    PhraseTable table;
    QVERIFY(PhraseFile::LoadPhraseFile(shippedLanguageFolder() + u"/Francais.lng", table));
    const PhraseTable reference = builtIn();
    QCOMPARE(table.LabelPhrases, reference.LabelPhrases);
    // The loop starts at 1 because message 0 is checked on its own below.
    for (int i = 1; i < PhraseTable::MessageCount; ++i)
        QCOMPARE(table.MessagePhrases[i], reference.MessagePhrases[i]);
    // A file holds only the start of the quit question.
    QCOMPARE(table.MessagePhrases[0], u"Voulez vous vraiement quitter " + ApplicationTitle + u" ?");
}

void TestPhraseFile::shippedMenusHaveDistinctAccessKeys_data()
{
    QTest::addColumn<QString>("fileName");
    for (const char *name : {"English.lng", "Francais.lng", "Spanish.lng"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPhraseFile::shippedMenusHaveDistinctAccessKeys()
{
    QFETCH(QString, fileName);
    PhraseTable table;
    QVERIFY(PhraseFile::LoadPhraseFile(shippedLanguageFolder() + u'/' + fileName, table));
    // The menu bar and the file menu: every entry has a key, no two share one.
    const QList<QList<int>> menus = {{21, 25, 24}, {0, 1, 2, 3, 5, 6}};
    for (const QList<int> &menu : menus) {
        QSet<QChar> keys;
        for (const int i : menu) {
            const QChar key = accessKey(table.LabelPhrases[i]);
            QVERIFY2(!key.isNull(), qPrintable(table.LabelPhrases[i]));
            QVERIFY2(!keys.contains(key), qPrintable(table.LabelPhrases[i]));
            keys.insert(key);
        }
    }
}

void TestPhraseFile::writerRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"langue.def"_s);
    PhraseTable table = builtIn();
    table.CaptionPhrases[9] = u"Pays"_s;
    table.LabelPhrases[7] = u"   "_s; // blank: not listed

    // Entries run labels first, then messages, then captions. The first is A0, and the last is C9,
    // because every other caption is empty in the built-in table.
    const QList<PhraseEntry> entries = PhraseFile::entriesFromTable(table);
    QCOMPARE(entries.first(), (PhraseEntry{u"A0"_s, u"&Nouvelle base"_s, false}));
    QVERIFY(!entries.contains(PhraseEntry{u"A7"_s, u"   "_s, false}));
    // The quit question is listed as it stands in the table, with the title already in it.
    QVERIFY(entries.contains(PhraseEntry{u"B1"_s, table.MessagePhrases[0], false}));
    QCOMPARE(entries.last(), (PhraseEntry{u"C9"_s, u"Pays"_s, false}));
    QVERIFY(PhraseFile::writeEntries(path, entries));

    // readEntries gives back the same list, change flags included.
    QCOMPARE(PhraseFile::readEntries(path), entries);

    PhraseTable reloaded;
    QVERIFY(PhraseFile::LoadPhraseFile(path, reloaded));
    // This label is cleared to match the reload, since the blank-only label was never written.
    table.LabelPhrases[7].clear();
    // The quit question is listed whole, so reading it as a phrase file adds the title again.
    QCOMPARE(reloaded.MessagePhrases[0], table.MessagePhrases[0] + u' ' + ApplicationTitle + u" ?");
    reloaded.MessagePhrases[0] = table.MessagePhrases[0];
    QVERIFY(reloaded == table);
}

void TestPhraseFile::writerKeepsChangeMarks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"langue.def"_s);
    // The third field marks a phrase as changed, and writing adds one B to its key.
    const QList<PhraseEntry> entries = {
        {u"A12"_s, u"by E-mail"_s, true},
        {u"A13B"_s, u"by Product"_s, true}, // changed once before
        {u"A14"_s, u"&Search"_s, false},
    };
    QVERIFY(PhraseFile::writeEntries(path, entries));
    // A12 gains one B and A13B becomes A13BB, while the unchanged A14 is written as it is.
    QCOMPARE(readBytes(path),
             QByteArray("A12B#:#by E-mail\r\nA13BB#:#by Product\r\nA14#:#&Search\r\n"));

    const auto read = PhraseFile::readEntries(path);
    QVERIFY(read);
    // Read back, each key keeps its marks, and the flag is set from them.
    QCOMPARE(read->at(0), (PhraseEntry{u"A12B"_s, u"by E-mail"_s, true}));
    QCOMPARE(read->at(1), (PhraseEntry{u"A13BB"_s, u"by Product"_s, true}));

    PhraseTable table;
    // LoadPhraseFile drops the marks, so the texts land on labels 12 and 13.
    QCOMPARE(PhraseFile::LoadPhraseFile(path, table), 3);
    QCOMPARE(table.LabelPhrases[12], u"by E-mail");
    QCOMPARE(table.LabelPhrases[13], u"by Product");
}

void TestPhraseFile::writerEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Text that fits Windows-1252 is written in it, with no mark.
    QTest::newRow("windows-1252") << u"Été … 10 €"_s
                                  << QByteArray("A1#:#\xC9t\xE9 \x85 10 \x80\r\n");
    // Otherwise the file is written as UTF-8 with a mark.
    QTest::newRow("outside windows-1252: utf-8 with mark")
        << u"Zażółć €"_s
        << QByteArray("\xEF\xBB\xBF"
                      "A1#:#Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE2\x82\xAC\r\n");
    // This text fits Windows-1252, but its bytes would also be valid UTF-8 and so read back as
    // different text. It is therefore written as UTF-8 with a mark.
    QTest::newRow("windows-1252 that would read as utf-8")
        << u"Ã©tÃ©"_s
        << QByteArray("\xEF\xBB\xBF"
                      "A1#:#\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9\r\n");
    // The line break inside the text becomes a single blank.
    QTest::newRow("line break kept on its line")
        << u"un\r\ndeux"_s << QByteArray("A1#:#un deux\r\n");
}

void TestPhraseFile::writerEncoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"langue.def"_s);
    QVERIFY(PhraseFile::writeEntries(path, {{u"A1"_s, text, false}}));
    QCOMPARE(readBytes(path), bytes);
    // The line-break row cannot read back equal, so only the other rows are reloaded.
    if (!text.contains(u'\n')) {
        PhraseTable table;
        QVERIFY(PhraseFile::LoadPhraseFile(path, table));
        QCOMPARE(table.LabelPhrases[1], text);
    }
}

void TestPhraseFile::writerFailureIsReported()
{
    QTemporaryDir dir;
    // A folder in the way of the file: nothing can replace it.
    const QString path = dir.filePath(u"langue.def"_s);
    QVERIFY(QDir(dir.path()).mkdir(u"langue.def"_s));
    const PhraseFileStatus status = PhraseFile::writeEntries(path, {{u"A1"_s, u"x"_s, false}});
    QVERIFY(!status);
    QVERIFY(status.message.french().contains(u"langue.def"));
    // The folder is still there after the failed write.
    QVERIFY(QFileInfo(path).isDir());
    // A missing parent folder fails too, even with no entries to write.
    QVERIFY(!PhraseFile::writeEntries(dir.filePath(u"absent/langue.def"_s), {}));
}

void TestPhraseFile::editorReadingRules()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"defaut.lng"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("A1#:#\tun#:#deux\r\n" // everything after the first separator
               "sans separateur\r\n"
               "A1#:#encore\r\n"     // a key already listed
               "A1B#:#Chang\xE9\r\n" // a changed phrase keeps its mark in its key
               "C12#:#Nom en premier\r\n");
    file.close();

    const auto entries = PhraseFile::readEntries(path);
    QVERIFY(entries);
    // The repeated A1 key is dropped and the first one kept, the line without a separator is
    // skipped, and the tab before "un" is removed.
    const QList<PhraseEntry> expected = {
        {u"A1"_s, u"un#:#deux"_s, false},
        {u"A1B"_s, u"Changé"_s, true},
        {u"C12"_s, u"Nom en premier"_s, false},
    };
    QCOMPARE(*entries, expected);
    // A missing file gives nullopt.
    QCOMPARE(PhraseFile::readEntries(dir.filePath(u"absent.lng"_s)), std::nullopt);
}

QTEST_GUILESS_MAIN(TestPhraseFile)
#include "tst_phrasefile.moc"
