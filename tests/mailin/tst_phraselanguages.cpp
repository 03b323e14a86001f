// Every text the program shows is a phrase with a name: each shipped language file gives
// every named phrase a text, and a user of another language than French reads no French,
// the messages of the mail library included.

#include "KadrunPaths.h"
#include "LocalMailbox.h"
#include "MailDecoder.h"
#include "PhraseFile.h"
#include "PhraseTable.h"
#include "PhraseText.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString languageFile(const QString &name)
{
    return QString::fromUtf8(KADRUN_SOURCE_DATA_DIR "/Langues/") + name;
}

struct NamedIds
{
    QMap<int, QString> labels;
    QMap<int, QString> messages;
};

// The ids named in PhraseTable.h, read from the header itself so that a name added there
// without a text in the language files is caught.
NamedIds namedIds()
{
    QFile header(QString::fromUtf8(KADRUN_SOURCE_DATA_DIR "/../src/core/PhraseTable.h"));
    if (!header.open(QIODevice::ReadOnly))
        qFatal("PhraseTable.h cannot be read");
    NamedIds ids;
    QMap<int, QString> *in = nullptr;
    static const QRegularExpression name(uR"(^inline constexpr int (\w+) =\s*(\d+)?)"_s);
    QString pending; // a name whose value is on the next line
    for (const QString &line : QString::fromUtf8(header.readAll()).split(u'\n')) {
        if (line.startsWith(u"namespace Labels {"))
            in = &ids.labels;
        else if (line.startsWith(u"namespace Messages {"))
            in = &ids.messages;
        else if (line.startsWith(u"} // namespace"))
            in = nullptr;
        else if (in && !pending.isEmpty()) {
            in->insert(line.trimmed().section(u';', 0, 0).toInt(), pending);
            pending.clear();
        } else if (const auto found = name.match(line); in && found.hasMatch()) {
            if (found.captured(2).isEmpty())
                pending = found.captured(1);
            else
                in->insert(found.captured(2).toInt(), found.captured(1));
        }
    }
    // Months between January and December are reached from January.
    const int january = ids.labels.key(u"January"_s, -1);
    for (int month = 1; january >= 0 && month < 11; ++month)
        ids.labels.insert(january + month, u"January + %1"_s.arg(month));
    return ids;
}

PhraseTable loaded(const QString &file)
{
    PhraseTable table;
    if (!PhraseFile::LoadPhraseFile(languageFile(file), table))
        qFatal("%s cannot be read", qPrintable(file));
    return table;
}

// Texts that are the same words in French and in the other languages.
const QSet<QString> SameEverywhere = {
    u"TwoReasons"_s,     // "%1, %2"
    u"TextAndDetail"_s,  // "%1 %2"
    u"ImapDoingLogin"_s, // "identification" in English
};

} // namespace

class TestPhraseLanguages : public QObject
{
    Q_OBJECT

private slots:
    void namesAreFound()
    {
        const NamedIds ids = namedIds();
        QVERIFY(ids.labels.size() > 150);
        QVERIFY(ids.messages.size() > 150);
        QCOMPARE(ids.messages.value(Messages::ImapNoAnswer), u"ImapNoAnswer"_s);
        QCOMPARE(ids.labels.value(Labels::MailSkipStored), u"MailSkipStored"_s);
    }

    void everyNamedPhraseHasAText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("French") << u"Francais.lng"_s;
        QTest::newRow("English") << u"English.lng"_s;
        QTest::newRow("Spanish") << u"Spanish.lng"_s;
    }
    void everyNamedPhraseHasAText()
    {
        QFETCH(QString, file);
        const PhraseTable table = loaded(file);
        const NamedIds ids = namedIds();
        QStringList missing;
        for (auto at = ids.labels.cbegin(); at != ids.labels.cend(); ++at) {
            const QString text = table.LabelPhrases[size_t(at.key())].trimmed();
            if (text.isEmpty() || text == u"-")
                missing << u"Labels::"_s + at.value();
        }
        for (auto at = ids.messages.cbegin(); at != ids.messages.cend(); ++at) {
            const QString text = table.MessagePhrases[size_t(at.key())].trimmed();
            if (text.isEmpty() || text == u"-")
                missing << u"Messages::"_s + at.value();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
    }

    void otherLanguagesHaveNoFrenchMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << u"English.lng"_s;
        QTest::newRow("Spanish") << u"Spanish.lng"_s;
    }
    void otherLanguagesHaveNoFrenchMessage()
    {
        QFETCH(QString, file);
        const PhraseTable table = loaded(file);
        PhraseTable french;
        french.LoadDefaultPhrases();
        const NamedIds ids = namedIds();
        QStringList same;
        for (auto at = ids.messages.cbegin(); at != ids.messages.cend(); ++at) {
            const size_t id = size_t(at.key());
            if (!SameEverywhere.contains(at.value()) &&
                table.MessagePhrases[id].trimmed() == french.MessagePhrases[id].trimmed())
                same << u"Messages::"_s + at.value();
        }
        QVERIFY2(same.isEmpty(), qPrintable(same.join(u", "_s)));
    }

    // A mail failure, as the library returns it, shown to each user.
    void mailFailureInTheUserLanguage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("missingBox");
        QTest::addColumn<QString>("emptyMessage");
        QTest::newRow("French") << u"Francais.lng"_s
                                << u"La bo\u00EEte aux lettres /nowhere/box n'existe pas."_s
                                << u"Le message n'a pas pu \u00EAtre lu : il est vide."_s;
        QTest::newRow("English") << u"English.lng"_s
                                 << u"The mailbox /nowhere/box does not exist."_s
                                 << u"The message could not be read: it is empty."_s;
        QTest::newRow("Spanish") << u"Spanish.lng"_s << u"El buz\u00F3n /nowhere/box no existe."_s
                                 << u"No se ha podido leer el mensaje: est\u00E1 vac\u00EDo."_s;
    }
    void mailFailureInTheUserLanguage()
    {
        QFETCH(QString, file);
        QFETCH(QString, missingBox);
        QFETCH(QString, emptyMessage);
        const PhraseTable table = loaded(file);

        LocalMailbox box(u"/nowhere/box"_s, LocalMailbox::Format::Mbox);
        const MailStatus status = box.signOn();
        QCOMPARE(status.code, MailStatus::Code::NotFound);
        QCOMPARE(status.message.in(table), missingBox);
        // A reason inside a message is a phrase of its own, in the same language.
        const DecodedMail decoded = decodeMail(QByteArray());
        QVERIFY(!decoded.ok);
        QCOMPARE(decoded.error.in(table), emptyMessage);
    }

    void markersAreFilledOnce()
    {
        // A value holding a marker keeps it: a path or a server's words are not phrases.
        QCOMPARE(fillMarkers(u"%1 : %2"_s, {u"a%2"_s, u"b"_s}), u"a%2 : b"_s);
        QCOMPARE(fillMarkers(u"%2 avant %1, %3 reste"_s, {u"un"_s, u"deux"_s}),
                 u"deux avant un, %3 reste"_s);
    }

    void aFreeSlotShowsTheBuiltInText()
    {
        // A phrase file written before the message existed holds "-" in its place.
        PhraseTable old;
        old.LoadDefaultPhrases();
        old.MessagePhrases[Messages::MailboxMissing] = u"-"_s;
        QCOMPARE(PhraseText::message(Messages::MailboxMissing, {u"x"_s}).in(old),
                 u"La bo\u00EEte aux lettres x n'existe pas."_s);
    }
};

QTEST_MAIN(TestPhraseLanguages)
#include "tst_phraselanguages.moc"
