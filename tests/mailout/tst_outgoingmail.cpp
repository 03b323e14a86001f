/*
 * Checks that OutgoingMail::buildMessage() gives the attachment a type taken from its file name's
 * extension alone. The message must be written with CR LF line ends, a Date header and a
 * Message-Id. Line breaks in the recipient name or subject must not create new headers. A sender
 * address that is empty, has no @ or holds a line break must fail with BadMessage and leave the
 * message empty.
 */
#include "MailDecoder.h"
#include "OutgoingMail.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestOutgoingMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeIsGuessedFromTheFileName_data();
    void typeIsGuessedFromTheFileName();
    void headersCannotBeSmuggledIn();
};

void TestOutgoingMail::typeIsGuessedFromTheFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("type");
    // The extension is matched regardless of case. An unknown extension, or none at all, falls
    // back to application/octet-stream.
    QTest::newRow("PDF") << u"Facture 12.pdf"_s << QByteArray("application/pdf");
    QTest::newRow("upper-case extension") << u"FACTURE.PDF"_s << QByteArray("application/pdf");
    QTest::newRow("text") << u"licence.txt"_s << QByteArray("text/plain");
    QTest::newRow("unknown extension") << u"client.lic"_s << QByteArray("application/octet-stream");
    QTest::newRow("no extension") << u"cle"_s << QByteArray("application/octet-stream");
}

// The type comes from the name alone: a PDF's name on other bytes is still sent as a PDF.
void TestOutgoingMail::typeIsGuessedFromTheFileName()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, type);
    QTemporaryDir dir;
    QFile file(dir.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Every row writes the same bytes, so only the file name can decide the type.
    file.write("%PDF? no: plain bytes\n");
    file.close();
    OutgoingMail mail;
    mail.recipientAddress = u"client@example.org"_s;
    mail.subject = u"Document : Kadrun"_s;
    mail.attachmentPath = file.fileName();
    QByteArray message;
    QVERIFY(mail.buildMessage(u"vendeur@example.com"_s, message));
    QVERIFY2(message.contains(QByteArray("Content-Type: " + type)), message.constData());
    // Dated, identified, CR LF throughout, and without a text part when none was typed.
    QVERIFY(message.contains("\r\nDate: ") || message.startsWith("Date: "));
    QVERIFY(message.contains("\r\nMessage-Id: <"));
    QVERIFY(!message.contains("text/plain; charset") || type == "text/plain");
    // Equal counts mean that every LF belongs to a CR LF pair and no lone LF remains.
    QCOMPARE(message.count('\n'), message.count("\r\n"));
}

void TestOutgoingMail::headersCannotBeSmuggledIn()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"a.pdf"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    OutgoingMail mail;
    mail.recipientName = u"Nom\r\nBcc: cache@example.net"_s;
    mail.recipientAddress = u"client@example.org"_s;
    mail.subject = u"Objet\r\nBcc: cache@example.net\nX-Autre: 1"_s;
    mail.attachmentPath = file.fileName();
    QByteArray message;
    QVERIFY(mail.buildMessage(u"vendeur@example.com"_s, message));
    // Only the header block, up to the first empty line, is searched; the body is not checked.
    const QByteArray headers = message.left(message.indexOf("\r\n\r\n"));
    QVERIFY2(!headers.contains("\r\nBcc:") && !headers.contains("\r\nX-Autre:"),
             headers.constData());
    // Once decoded, the line breaks in the subject read as single spaces, so "Objet\r\nBcc:
    // …\nX-Autre: 1" becomes one line.
    QCOMPARE(decodeMail(message).subject, u"Objet Bcc: cache@example.net X-Autre: 1"_s);

    // Each bad sender must clear the message, even though it still holds the build from just
    // above.
    for (const QString &from : {u""_s, u"vendeur"_s, u"a@b.com\r\nBcc: c@d.com"_s}) {
        const MailStatus status = mail.buildMessage(from, message);
        QCOMPARE(status.code, MailStatus::Code::BadMessage);
        QVERIFY(message.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestOutgoingMail)
#include "tst_outgoingmail.moc"
