/*
 * Checks how a drag-and-drop is turned into a mail the order reader can use. readDroppedMail takes
 * plain text, a message/rfc822 payload or a local .eml file among the dropped URLs, canAcceptDrop
 * decides whether a drop is offered at all, and NotificationReading then reads the result.
 * subjectCaption and droppedCaption are tested on the subject-line rules, where a French Objet
 * line wins over an English Subject one. Fixtures come from the KADRUN_TEST_DATA folder, and files
 * to drop are written into a temporary directory that lives as long as the test object.
 */
#include "DroppedMail.h"
#include "OrderMailParser.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("KADRUN_TEST_DATA") + u"/mailimport/"_s + name);
    // Stops the whole run with qFatal when a fixture is missing, since the tests cannot go on
    // without it.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// What the import reads of a drop.
OrderCandidate read(const DroppedMail &dropped)
{
    return NotificationReading().read(dropped.mail);
}

// A notification as a mail program hands it over: headers, an encoded subject, base64.
QByteArray frenchMessage()
{
    // The fixture is base64-encoded after the headers, so the reader must undo the transfer
    // encoding to find the order.
    return "From: Ruroded <ventes@ruroded.example>\r\n"
           "Subject: =?UTF-8?Q?Vente_n=C2=B0_2024031512345_[Ruroded!]?=\r\n"
           "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           fixture(u"notification-fr.eml"_s).toBase64() + "\r\n";
}

// The caption expected when frenchMessage() is read.
const QString FrenchSubject = u"Vente n\u00B0 2024031512345 [Ruroded!]"_s;

} // namespace

class TestDroppedMail : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        // Aborts on a failed or short write, and returns the full path for use in a file URL.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }

private slots:
    void subjectRule_data();
    void subjectRule();
    void droppedText();
    void droppedMessages_data();
    void droppedMessages();
    void unreadableFiles();
    void acceptedDrops();
};

void TestDroppedMail::subjectRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("caption");

    // The caption is trimmed of surrounding blanks and needs a Date line after the Objet line;
    // with Date before it, or with no Date, there is no caption.
    QTest::newRow("French, Date line after")
        << u"De : Ruroded\r\nObjet:  Nouvelle vente Kadrun Pro 3 \r\nDate : 15/03/2024\r\n"_s
        << std::optional(u"Nouvelle vente Kadrun Pro 3"_s);
    // A continuation line that starts with a blank is joined to the subject with one space.
    QTest::newRow("French subject over two lines")
        << u"Objet: Nouvelle vente\r\n Kadrun\r\nDate: x"_s
        << std::optional(u"Nouvelle vente Kadrun"_s);
    QTest::newRow("French, Date line before")
        << u"Date : 15/03/2024\r\nObjet: Nouvelle vente\r\n"_s << std::optional<QString>();
    QTest::newRow("French, no Date") << u"Objet: Nouvelle vente\r\n"_s << std::optional<QString>();
    // When both are present the French Objet line wins.
    QTest::newRow("French wins over English")
        << u"Subject: Sale [Ruroded!]\r\nObjet: Vente\r\nDate: x"_s << std::optional(u"Vente"_s);
    // An English Subject line is taken only when it carries the [Ruroded!] ending, which stays in
    // the caption; the ending on another line does not count.
    QTest::newRow("English") << u"From: shop\r\nSubject: New sale [Ruroded!]\r\nDate: x\r\n"_s
                             << std::optional(u"New sale [Ruroded!]"_s);
    QTest::newRow("English without the ending")
        << u"Subject: New sale\r\nDate: x\r\n"_s << std::optional<QString>();
    QTest::newRow("English ending before the subject")
        << u"[Ruroded!]\r\nSubject: New sale\r\n"_s << std::optional<QString>();
    QTest::newRow("no subject at all")
        << u"PURCHASE #        : 1\r\n"_s << std::optional<QString>();
}

void TestDroppedMail::subjectRule()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, caption);
    // Comparing optionals keeps "no caption" apart from any caption text.
    QCOMPARE(subjectCaption(text), caption);
}

// Text from another program may have LF or CR line ends: the recogniser needs CR LF.
void TestDroppedMail::droppedText()
{
    QString text = QString::fromUtf8(fixture(u"notification-fr.eml"_s));
    // The fixture's CR LF pairs become bare LF, as another program may hand the text over.
    text.replace(u"\r\n"_s, u"\n"_s);
    QMimeData data;
    data.setText(u"Objet: Vente Kadrun\nDate: 15/03/2024\n\n"_s + text);
    // Taken as a bare text, as the mail program's window showed it: its header-like lines
    // stay in it, and nothing in it can be checked.
    const DroppedMail dropped = readDroppedMail(data);
    QVERIFY(dropped.hasText);
    QVERIFY(dropped.error.french().isEmpty());
    const OrderCandidate mail = read(dropped);
    QCOMPARE(droppedCaption(mail), u"Vente Kadrun"_s);
    // The reader gives back CR LF line ends, with the prepended lines kept at the start.
    QVERIFY(mail.text.startsWith(u"Objet: Vente Kadrun\r\nDate: 15/03/2024\r\n\r\n"_s));
    QVERIFY(mail.isOrder());
    // A verifier for a shop domain finds nothing to check in a bare text and reports NoHeaders.
    const auto verifier = std::make_shared<const DkimVerifier>(
        DkimVerifier::Options{u"boutique.example"_s, QString(), 1});
    QCOMPARE(NotificationReading(verifier).read(dropped.mail).sender.reason,
             VerdictReason::NoHeaders);

    // Bare CR line ends are turned into CR LF as well; with Date before Objet no caption is found.
    data.setText(u"Date: 15/03/2024\rObjet: Vente\r"_s);
    const OrderCandidate reversed = read(readDroppedMail(data));
    QCOMPARE(reversed.text, u"Date: 15/03/2024\r\nObjet: Vente\r\n"_s);
    QCOMPARE(droppedCaption(reversed), QString()); // the caller keeps the previous one
}

// A message dragged out of a mail program, and .eml files whatever the case of their name;
// the bare notifications saved as .eml files too.
void TestDroppedMail::droppedMessages_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("caption");

    QTest::newRow("message/rfc822") << u"message/rfc822"_s << frenchMessage() << FrenchSubject;
    QTest::newRow(".eml file") << u"vente.eml"_s << frenchMessage() << FrenchSubject;
    QTest::newRow(".EML file") << u"VENTE.EML"_s << frenchMessage() << FrenchSubject;
    // Bare notifications have no headers, so the drop gives no caption although it reads as an
    // order.
    QTest::newRow("bare English .eml")
        << u"en.eml"_s << fixture(u"notification-en.eml"_s) << QString();
    QTest::newRow("bare Windows-1252 .eml")
        << u"cp1252.eml"_s << fixture(u"notification-fr-cp1252.eml"_s) << QString();
}

void TestDroppedMail::droppedMessages()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, caption);
    QMimeData data;
    // A format with a slash is a MIME type; anything else is a file name to write and drop as a
    // URL.
    if (format.contains(u'/')) {
        data.setData(format, bytes);
        // Text is offered alongside the payload, yet the expected caption is the encoded subject,
        // so the payload is what gets read.
        data.setText(u"Objet: the subject only, as some programs add\r\nDate"_s);
    } else {
        // A web URL and a missing PNG come before the real file and must be passed over.
        data.setUrls({QUrl(u"https://example.com/other.eml"_s),
                      QUrl::fromLocalFile(dir.filePath(u"photo.png"_s)),
                      QUrl::fromLocalFile(writeFile(format, bytes))});
    }
    QVERIFY(canAcceptDrop(data));
    const DroppedMail dropped = readDroppedMail(data);
    QVERIFY2(dropped.hasText, qPrintable(dropped.error.french()));
    const OrderCandidate mail = read(dropped);
    QCOMPARE(droppedCaption(mail), caption);
    QVERIFY(mail.isOrder());
}

void TestDroppedMail::unreadableFiles()
{
    QMimeData missing;
    missing.setUrls({QUrl::fromLocalFile(dir.filePath(u"absent.eml"_s))});
    const DroppedMail absent = readDroppedMail(missing);
    QVERIFY(!absent.hasText);
    // A missing file gives no text and an error that names the file, followed by further text.
    QVERIFY2(
        absent.error.french().startsWith(u"Le fichier absent.eml n'a pas pu \u00EAtre lu : "_s),
        qPrintable(absent.error.french()));

    QFile big(dir.filePath(u"big.eml"_s));
    // A file one byte past MaxDroppedMailBytes; resize sets its size without writing data.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(MaxDroppedMailBytes + 1));
    big.close();
    QMimeData tooBig;
    tooBig.setUrls({QUrl::fromLocalFile(big.fileName())});
    const DroppedMail refused = readDroppedMail(tooBig);
    QVERIFY(!refused.hasText);
    QCOMPARE(refused.error.french(),
             u"Le fichier big.eml d\u00E9passe 64 Mo : ce n'est pas un e-mail."_s);

    QMimeData empty;
    // An empty payload still reaches the reader, which marks it unreadable as empty rather than an
    // order.
    empty.setData(u"message/rfc822"_s, QByteArray());
    const OrderCandidate nothing = read(readDroppedMail(empty));
    QVERIFY(!nothing.isOrder());
    QVERIFY2(nothing.unreadable.french().contains(u"vide"_s),
             qPrintable(nothing.unreadable.french()));
}

void TestDroppedMail::acceptedDrops()
{
    QMimeData image;
    image.setData(u"image/png"_s, "\x89PNG");
    // Neither a local image file nor a remote .eml is accepted; the refused drop has no text and
    // no error.
    image.setUrls({QUrl::fromLocalFile(u"/tmp/photo.png"_s), QUrl(u"https://x.example/a.eml"_s)});
    QVERIFY(!canAcceptDrop(image));
    QVERIFY(!readDroppedMail(image).hasText);
    QVERIFY(readDroppedMail(image).error.french().isEmpty());

    QMimeData text;
    text.setText(u"bonjour"_s);
    // Any plain text is offered, even one that is not a notification.
    QVERIFY(canAcceptDrop(text));
}

QTEST_GUILESS_MAIN(TestDroppedMail)
#include "tst_droppedmail.moc"
