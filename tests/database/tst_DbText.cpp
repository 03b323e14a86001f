/*
 * Checks the storage layer's message codes against each shipped language file. Every message slot
 * must hold real text with the same %n markers as the built-in French phrases. Nested messages
 * must render in the reader's language, and a phrase a file lacks falls back to the built-in
 * wording. Argument text is filled in without being rescanned for markers. The two helpers load a
 * language file over the defaults and pull out sorted markers for comparison, and the last test
 * checks that refusing to open an absent base yields BaseMissing, readable in English.
 */
#include "DbText.h"
#include "PhraseFile.h"
#include "PhraseTable.h"
#include "SalesDatabase.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Starts from the built-in phrases so any slot the file leaves out keeps its default, then
// overlays the named .lng file found under the folder the macro names; a file that does not load
// stops the whole run through qFatal instead of failing one row.
PhraseTable languageFile(const QString &name)
{
    PhraseTable phrases;
    phrases.LoadDefaultPhrases();
    const auto loaded =
        PhraseFile::LoadPhraseFile(QStringLiteral(KADRUN_LANGUAGES "/") + name + u".lng", phrases);
    if (!loaded)
        qFatal("%s.lng does not read", qPrintable(name));
    return phrases;
}

// Collects every %1..%9 marker in order of appearance and then sorts them, so a translation may
// reorder its arguments and still compare equal; a repeated marker stays repeated, e.g. "%2 x %1
// %1" gives [%1, %1, %2].
QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(u"%[1-9]"_s);
    QStringList found;
    for (const auto &match : marker.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}
} // namespace

// The storage layer's messages: codes that each language's phrases turn into text.
class TestDbText : public QObject
{
    Q_OBJECT

private slots:
    void everyLanguageSaysEveryMessage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << u"Francais"_s;
        QTest::newRow("English") << u"English"_s;
        QTest::newRow("Spanish") << u"Spanish"_s;
    }

    void everyLanguageSaysEveryMessage()
    {
        QFETCH(QString, language);
        const PhraseTable phrases = languageFile(language);
        PhraseTable builtIn;
        builtIn.LoadDefaultPhrases();
        // Walks every slot from First to Last inclusive; an empty text or a lone "-" counts as
        // untranslated, and the failure prints the slot number.
        for (int slot = StorageMessages::First; slot <= StorageMessages::Last; ++slot) {
            const QString text = phrases.MessagePhrases[size_t(slot)];
            const QString french = builtIn.MessagePhrases[size_t(slot)];
            QVERIFY2(!text.isEmpty() && text != u"-", qPrintable(QString::number(slot)));
            QCOMPARE(placeholders(text), placeholders(french));
            // French must equal the built-in phrases exactly, while every other language must
            // differ from them in each slot except FileAndReason, whose text is allowed to match.
            if (language == u"Francais")
                QCOMPARE(text, french);
            else if (slot != StorageMessages::FileAndReason)
                QVERIFY2(text != french, qPrintable(text));
        }
    }

    void nestedMessagesInTheSellersLanguage()
    {
        const PhraseTable english = languageFile(u"English"_s);
        // The inner message's argument goes through DbText::path, and the outer message takes the
        // whole inner DbText as its argument, so both levels render from one phrase table and the
        // quotes around the path follow that table.
        const DbText busy(DbMessage::BaseBusy, {DbText::path(u"/tmp/a/Vente.ven"_s)});
        const DbText notReplaced(DbMessage::NotReplaced, {busy});
        QCOMPARE(notReplaced.text(english),
                 u"The sales database was not replaced. The sales database \"/tmp/a/Vente.ven\" is "
                 u"in use by another program. Try again in a moment."_s);
        QCOMPARE(notReplaced.defaultText(),
                 u"La base de ventes n'a pas été remplacée. La base de ventes « /tmp/a/Vente.ven » "
                 u"est utilisée par un autre programme. Réessayez dans un instant."_s);
        // mentions finds BaseBusy although it is only the argument of NotReplaced, and below it is
        // false for a code found nowhere in the chain.
        QVERIFY(notReplaced.mentions(DbMessage::BaseBusy));
        // A phrase file written before a message existed: its built-in text, and the rest
        // (here the path's quotes) still in the file's language.
        PhraseTable older = english;
        older.MessagePhrases[StorageMessages::BaseBusy] = u"-"_s;
        QCOMPARE(busy.text(older), u"La base de ventes \"/tmp/a/Vente.ven\" est utilisée par un "
                                   u"autre programme. Réessayez dans un instant."_s);
        QVERIFY(!notReplaced.mentions(DbMessage::BaseDamaged));
    }

    // What an argument holds is never read as a marker: a path or the engine's own words
    // may hold "%2".
    void argumentsAreFilledOnce()
    {
        // The path holds %2 and the second argument is literally %1; the expected text shows both
        // copied verbatim.
        const DbText error(DbMessage::BaseError, {DbText::path(u"/tmp/100%2/x.ven"_s), u"%1"_s});
        QCOMPARE(error.defaultText(), u"Erreur de la base de ventes « /tmp/100%2/x.ven » : %1"_s);
        // A DbText built from a plain string comes back as is, its %1 untouched.
        QCOMPARE(DbText(u"50 %1 tel quel"_s).defaultText(), u"50 %1 tel quel"_s);
    }

    void aRefusedBaseSaysSoInEnglish()
    {
        // The folder exists but absente.ven does not, and Missing::Fail forbids creating it, so
        // opening must fail.
        QTemporaryDir folder;
        SalesDatabase database(folder.filePath(u"absente.ven"_s), SalesDatabase::defaultPassword(),
                               SalesDatabase::Missing::Fail);
        const DbStatus open = database.OpenSalesDatabase();
        QVERIFY(!open);
        QCOMPARE(open.message.id(), DbMessage::BaseMissing);
        const QString text = open.message.text(languageFile(u"English"_s));
        QVERIFY2(text.startsWith(u"The sales database \""_s) && text.contains(u"absente.ven"_s),
                 qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestDbText)
#include "tst_DbText.moc"
