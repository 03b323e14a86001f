/*
 * Tests decodeMail, which turns raw message bytes into a DecodedMail holding a subject, a body, an
 * ok flag and a French error. It also tests looksLikeMailMessage, which tells whether bytes begin
 * with a mail header block. The helpers build input as mail programs write it: quoted-printable
 * with soft breaks and lines of at most 76 characters, base64 in 76-column lines, and a fixed
 * From/To/MIME-Version header in front of the headers each row gives. Data-driven slots pair each
 * input with its expected subject and body, or with the expected failure. Notifications are judged
 * through slot 9 of OrderMailParser, and one slot calls decodeMail from four threads at once.
 */
#include "MailDecoder.h"
#include "OrderMailParser.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString &name)
{
    // Reads a sample from the mailimport folder under KADRUN_TEST_DATA. A missing file stops the
    // run rather than feeding empty bytes to a test.
    QFile file(qEnvironmentVariable("KADRUN_TEST_DATA") + u"/mailimport/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// Quoted-printable as mail programs write it: lines of at most 76 characters, soft breaks.
QByteArray quotedPrintable(const QByteArray &text)
{
    QByteArray out;
    // Splitting on LF and dropping a trailing CR accepts both line styles. Lines are rejoined with
    // CR LF, with none after the last piece, so text ending in a newline ends in CR LF.
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype width = 0;
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            // Only bytes at or above 0x80 and '=' itself are escaped, as '=' plus two upper-case
            // hex digits: '=' becomes '=3D' and byte 0xE9 becomes '=E9'.
            const QByteArray piece = (byte >= 0x80 || c == '=')
                                         ? "=" + QByteArray(1, c).toHex().toUpper()
                                         : QByteArray(1, c);
            // A piece that would take the line past 75 characters starts a new line after a soft
            // break '='. With that '=', a line holds at most 76 characters, and an escape is never
            // split.
            if (width + piece.size() > 75) {
                out += "=\r\n";
                width = 0;
            }
            out += piece;
            width += piece.size();
        }
        if (i + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QByteArray base64Lines(const QByteArray &bytes)
{
    // Every line holds 76 base64 characters, the last one fewer, and every line ends in CR LF. For
    // example, 100 bytes give 136 characters: one line of 76 and one of 60. Empty input gives
    // empty output.
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        out += encoded.mid(at, 76) + "\r\n";
    return out;
}

QByteArray message(const QByteArray &headers, const QByteArray &body)
{
    // Each header passed in must end with its own CR LF. The added CR LF closes the header block
    // before the body, and empty headers leave only the three fixed lines.
    return "From: Ruroded <ventes@ruroded.example>\r\nTo: ventes@ostrel.fr\r\n"
           "MIME-Version: 1.0\r\n" +
           headers + "\r\n" + body;
}

QString fixtureValue(const QString &text, int slot)
{
    OrderSlots values;
    OrderSlots labels;
    OrderMailParser parser(values, labels);
    // Unrecognised text returns a marker that no expected value equals, so a failed comparison
    // shows the cause.
    if (!parser.RecognizeOrderMail(text))
        return u"<not recognised>"_s;
    return values[slot];
}

} // namespace

class TestMailDecoder : public QObject
{
    Q_OBJECT

private slots:
    void severalThreadsAtOnce();
    void notificationsAreRecognised_data();
    void notificationsAreRecognised();
    void smallMessages_data();
    void smallMessages();
    void brokenMessages_data();
    void brokenMessages();
    void headerDetection_data();
    void headerDetection();
};

// The first calls race to set the library up; each thread must still get the whole text.
void TestMailDecoder::severalThreadsAtOnce()
{
    // Both the encoded-word subject and the Latin-1 HTML body need conversion. A thread that does
    // not get the full result therefore shows up as a mismatch.
    const QByteArray html = message(
        "Subject: =?UTF-8?Q?Fil_n=C2=B0_1?=\r\nContent-Type: text/html; charset=iso-8859-1\r\n",
        "<p>Caf\xE9</p><p>cr\xE8me</p>");
    // Atomic because all four threads increment it.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const DecodedMail mail = decodeMail(html);
                // The two paragraphs must come back as separate lines with a blank line between
                // them, in CR LF.
                if (mail.body != u"Caf\u00E9\r\n\r\ncr\u00E8me\r\n"_s ||
                    mail.subject != u"Fil n\u00B0 1"_s)
                    ++wrong;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong.load(), 0);
}

// The three notifications, as saved (bare bodies) and as they arrive in a mailbox: the
// recogniser must find the same sale, accents and typographic apostrophe included.
void TestMailDecoder::notificationsAreRecognised_data()
{
    QTest::addColumn<QByteArray>("mail");
    QTest::addColumn<QString>("company");

    const QByteArray fr = fixture(u"notification-fr.eml"_s);
    const QByteArray en = fixture(u"notification-en.eml"_s);
    const QByteArray cp1252 = fixture(u"notification-fr-cp1252.eml"_s);
    // The trailing blank is part of the expected slot 9 value in both names.
    const QString atelier = u"L\u2019Atelier Martin "_s;
    const QString smith = u"Smith & Sons Ltd "_s;

    QTest::newRow("fr bare") << fr << atelier;
    QTest::newRow("en bare") << en << smith;
    QTest::newRow("cp1252 bare") << cp1252 << atelier;
    QTest::newRow("fr quoted-printable")
        << message("Subject: =?UTF-8?Q?Nouvelle_vente_Ruroded?=\r\nContent-Type: text/plain; "
                   "charset=UTF-8\r\n"
                   "Content-Transfer-Encoding: quoted-printable\r\n",
                   quotedPrintable(fr))
        << atelier;
    QTest::newRow("en base64")
        << message("Subject: New sale\r\nContent-Type: text/plain; charset=us-ascii\r\n"
                   "Content-Transfer-Encoding: base64\r\n",
                   base64Lines(en))
        << smith;
    QTest::newRow("cp1252 8bit")
        << message("Subject: Vente\r\nContent-Type: text/plain; charset=windows-1252\r\n"
                   "Content-Transfer-Encoding: 8bit\r\n",
                   cp1252)
        << atelier;
    // The windows-1252 sample labelled ISO-8859-1 must still give the same name, typographic
    // apostrophe included.
    QTest::newRow("cp1252 labelled latin-1, qp")
        << message("Content-Type: text/plain; charset=ISO-8859-1\r\n"
                   "Content-Transfer-Encoding: quoted-printable\r\n",
                   quotedPrintable(cp1252))
        << atelier;
    // A bare-LF body with no transfer encoding must still come out with CR LF lines, which the
    // test function checks.
    QTest::newRow("fr with LF line ends") << message("Content-Type: text/plain; charset=utf-8\r\n",
                                                     QByteArray(fr).replace("\r\n", "\n"))
                                          << atelier;

    // '&' is escaped before '<', so the '&' that '&lt;' brings is not escaped twice. The text sits
    // in <pre> after a title and a style block that must not reach the body.
    QByteArray html = "<html><head><title>Vente</title><style>p{}</style></head><body><pre>" +
                      QByteArray(fr).replace("&", "&amp;").replace("<", "&lt;") +
                      "</pre></body></html>";
    QTest::newRow("fr html only, in <pre>")
        << message("Content-Type: multipart/alternative; boundary=\"b1\"\r\n",
                   "--b1\r\nContent-Type: text/html; charset=utf-8\r\n"
                   "Content-Transfer-Encoding: base64\r\n\r\n" +
                       base64Lines(html) + "--b1--\r\n")
        << atelier;
}

void TestMailDecoder::notificationsAreRecognised()
{
    QFETCH(QByteArray, mail);
    QFETCH(QString, company);
    const DecodedMail decoded = decodeMail(mail);
    QVERIFY2(decoded.ok, qPrintable(decoded.error.french()));
    // After every CR LF pair is removed, any LF left means some line ended otherwise.
    QVERIFY2(!QString(decoded.body).remove(u"\r\n"_s).contains(u'\n'), "a line not ended by CR LF");
    // The company column is compared with slot 9 of the parser's values.
    QCOMPARE(fixtureValue(decoded.body, 9), company);
}

void TestMailDecoder::smallMessages_data()
{
    QTest::addColumn<QByteArray>("mail");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");

    // '=3D' gives '='. The '=' before CR LF is a soft break that joins ' suite' to the line before
    // it.
    QTest::newRow("quoted-printable, soft break")
        << message("Subject: Essai\r\nContent-Type: text/plain; charset=utf-8\r\n"
                   "Content-Transfer-Encoding: quoted-printable\r\n",
                   "Caf=C3=A9 cr=C3=A8me =3D=\r\n suite\r\nfin\r\n")
        << u"Essai"_s << u"Caf\u00E9 cr\u00E8me = suite\r\nfin\r\n"_s;
    // The label says ISO-8859-1, but the expected euro sign shows byte 0x80 read by windows-1252
    // rules.
    QTest::newRow("base64 iso-8859-1 read as windows-1252")
        << message("Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: "
                   "base64\r\n",
                   base64Lines("\xE9t\xE9 \x80\n"))
        << QString() << u"\u00E9t\u00E9 \u20AC\r\n"_s;
    QTest::newRow("windows-1252 8bit")
        << message("Content-Type: text/plain; charset=\"Windows-1252\"\r\n", "L\x92"
                                                                             "Atelier\r\n")
        << QString() << u"L\u2019Atelier\r\n"_s;
    QTest::newRow("utf-8 8bit") << message("Content-Type: text/plain; charset=UTF-8\r\n",
                                           "Bo\xC3\xAEte \xE2\x82\xAC\r\n")
                                << QString() << u"Bo\u00EEte \u20AC\r\n"_s;
    QTest::newRow("koi8-r") << message("Content-Type: text/plain; charset=koi8-r\r\n",
                                       "\xF0\xD2\xC9\xD7\xC5\xD4\r\n")
                            << QString() << u"\u041F\u0440\u0438\u0432\u0435\u0442\r\n"_s;
    // With no Content-Type header at all, 8-bit bytes are read as windows-1252.
    QTest::newRow("no charset, 8-bit windows-1252") << message("", "Fran\xE7"
                                                                   "ais\r\n")
                                                    << QString() << u"Fran\u00E7ais\r\n"_s;

    // The blank between adjacent encoded words is dropped, and '_' in Q encoding stands for a
    // space. The plain text after them keeps its own blank.
    QTest::newRow("subject, encoded words")
        << message("Subject: =?UTF-8?B?Q29tbWFuZGUgbsKwIDEy?= =?ISO-8859-1?Q?_r=E9ussie?= "
                   "[Ruroded!]\r\n",
                   "x\r\n")
        << u"Commande n\u00B0 12 r\u00E9ussie [Ruroded!]"_s << u"x\r\n"_s;
    // A CR LF followed by a leading blank unfolds to a single blank.
    QTest::newRow("subject, folded")
        << message("Subject: Nouvelle vente\r\n sur Ruroded\r\n", "x\r\n")
        << u"Nouvelle vente sur Ruroded"_s << u"x\r\n"_s;
    QTest::newRow("subject, raw windows-1252") << message("Subject: Vente r\xE9ussie\r\n", "x\r\n")
                                               << u"Vente r\u00E9ussie"_s << u"x\r\n"_s;

    // The preamble and the HTML alternative are dropped. The body lacks the final CR LF because
    // the line break before a boundary belongs to the boundary.
    QTest::newRow("alternative, text part preferred")
        << message(
               "Subject: Alt\r\nContent-Type: multipart/alternative; boundary=\"alt\"\r\n",
               "preamble\r\n--alt\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nle texte\r\n"
               "--alt\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>le "
               "html</p>\r\n--alt--\r\n")
        << u"Alt"_s << u"le texte"_s;
    // Head, style and script vanish. Headings, paragraphs, divs and the table become blocks
    // separated by blank lines, and <br> becomes a line break. Runs of blanks shrink to one while
    // each &nbsp; stays a space, entities are decoded, and the cells of a row are joined by a
    // blank on one line.
    QTest::newRow("alternative, html only")
        << message(
               "Content-Type: multipart/alternative; boundary=alt\r\n",
               "--alt\r\nContent-Type: text/html; charset=iso-8859-1\r\n"
               "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
               "<html><head><style>p { color: red }</style><script>var a;</script></head><body>\r\n"
               "<h1>Vente</h1>\r\n<p>Ligne&nbsp;&nbsp;un<br>ligne   deux\r\n</p>"
               "<div>Caf=E9 &amp; "
               "cr&egrave;me</div><table><tr><td>NOM&nbsp;:</td><td>MARTIN</td></tr>"
               "<tr><td>PRENOM&nbsp;:</td><td>Claire</td></tr></table>fin\r\n--alt--\r\n")
        << QString()
        << u"Vente\r\n\r\nLigne  un\r\nligne deux\r\n\r\nCaf\u00E9 & cr\u00E8me\r\n\r\n"
           u"NOM : MARTIN\r\nPRENOM : Claire\r\n\r\nfin\r\n"_s;
    // With no MIME charset, the charset in the meta tag decides.
    QTest::newRow("html, meta charset without a MIME one")
        << message("Content-Type: text/html\r\n",
                   "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                   "charset=iso-8859-15\"></head><body>\xA4 \xE9</body></html>")
        << QString() << u"\u20AC \u00E9\r\n"_s;
    // The attached message/rfc822 part and the attachment are passed over for the plain part of
    // the inner alternative. Its base64 holds no final newline, so the body has none.
    QTest::newRow("nested, attached message not preferred")
        << message("Content-Type: multipart/mixed; boundary=\"out\"\r\n",
                   "--out\r\nContent-Type: message/rfc822\r\n\r\n"
                   "Subject: transfert\r\nContent-Type: text/plain\r\n\r\nle message joint\r\n"
                   "--out\r\nContent-Type: multipart/alternative; boundary=\"in\"\r\n\r\n"
                   "--in\r\nContent-Type: text/html\r\n\r\n<b>html</b>\r\n"
                   "--in\r\nContent-Type: text/plain; charset=utf-8\r\n"
                   "Content-Transfer-Encoding: base64\r\n\r\n" +
                       base64Lines("le texte principal") +
                       "--in--\r\n"
                       "--out\r\nContent-Type: text/plain; name=\"a.txt\"\r\n"
                       "Content-Disposition: attachment; filename=\"a.txt\"\r\n\r\npiece "
                       "jointe\r\n--out--\r\n")
        << QString() << u"le texte principal"_s;
    // When no other part holds text, the attached message's body is used, while the subject stays
    // the outer one.
    QTest::newRow("only an attached message")
        << message("Subject: Fwd\r\nContent-Type: multipart/mixed; boundary=\"out\"\r\n",
                   "--out\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: "
                   "base64\r\n\r\niVBORw0K\r\n"
                   "--out\r\nContent-Type: message/rfc822\r\n\r\n"
                   "Subject: dedans\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nle message "
                   "joint\r\n"
                   "--out--\r\n")
        << u"Fwd"_s << u"le message joint"_s;
    // A leading mbox 'From ' separator line is skipped before the headers.
    QTest::newRow("mbox From line first")
        << QByteArray("From ventes@ruroded.example Mon Mar 18 10:00:00 2024\n"
                      "Subject: mbox\nFrom: a@b.example\n\ncorps\n")
        << u"mbox"_s << u"corps\r\n"_s;
}

void TestMailDecoder::smallMessages()
{
    QFETCH(QByteArray, mail);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    const DecodedMail decoded = decodeMail(mail);
    QVERIFY2(decoded.ok, qPrintable(decoded.error.french()));
    QCOMPARE(decoded.subject, subject);
    QCOMPARE(decoded.body, body);
}

// Damaged input: an error that says so, or whatever text could be saved; never a crash.
void TestMailDecoder::brokenMessages_data()
{
    QTest::addColumn<QByteArray>("mail");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("bodyStart");

    QTest::newRow("empty") << QByteArray() << false << QString();
    QTest::newRow("blank lines") << QByteArray("\r\n\r\n  \n") << false << QString();
    QTest::newRow("binary garbage")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20) << false << QString();
    QTest::newRow("no text part")
        << message("Content-Type: multipart/mixed; boundary=b\r\n",
                   "--b\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                   "iVBORw0K\r\n--b--\r\n")
        << false << QString();
    // Only the first 20 base64 characters remain and the closing boundary is missing. 20
    // characters decode to 15 bytes, exactly 'REFERENCE VENTE', which must arrive with ok set.
    QTest::newRow("truncated multipart")
        << message("Content-Type: multipart/alternative; boundary=b\r\n",
                   "--b\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
                   "base64\r\n"
                   "\r\n" +
                       base64Lines("REFERENCE VENTE     : 12345").left(20))
        << true << u"REFERENCE VENTE"_s;
    QTest::newRow("truncated in the headers")
        << QByteArray("Subject: Vente\r\nContent-Type: text/pl") << false << QString();
    // Undecodable base64 still counts as ok; any body is accepted.
    QTest::newRow("bad base64")
        << message("Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n",
                   "@@@ ceci n'est pas du base64 !!! ===\r\n")
        << true << QString();
    // An unknown or empty charset must give the same word whether its bytes are single-byte Latin
    // or UTF-8, as in the next row.
    QTest::newRow("unknown charset, latin bytes")
        << message("Content-Type: text/plain; charset=x-inconnu\r\n", "caf\xE9\r\n") << true
        << u"caf\u00E9"_s;
    QTest::newRow("unknown charset, utf-8 bytes")
        << message("Content-Type: text/plain; charset=\"\"\r\n", "caf\xC3\xA9\r\n") << true
        << u"caf\u00E9"_s;
    // Only the text before the invalid bytes is checked.
    QTest::newRow("bad utf-8 in a utf-8 part")
        << message("Content-Type: text/plain; charset=utf-8\r\n", "a\xFF\xC3 b\r\n") << true
        << u"a"_s;
    // Neither an unknown charset nor bad base64 inside an encoded word fails the message.
    QTest::newRow("bad encoded word")
        << message("Subject: =?x-inconnu?Q?caf=E9?= =?utf-8?B?@@?=\r\n", "x\r\n") << true << u"x"_s;

    // Boundaries nested far beyond any real message.
    QByteArray deep = "Subject: profond\r\n";
    // 3000 levels, each part's headers opening the next multipart. The row expects a failure, not
    // the text at the bottom.
    for (int i = 0; i < 3000; ++i)
        deep += "Content-Type: multipart/mixed; boundary=\"b" + QByteArray::number(i) +
                "\"\r\n\r\n--b" + QByteArray::number(i) + "\r\n";
    deep += "Content-Type: text/plain\r\n\r\nau fond\r\n";
    QTest::newRow("deep nesting") << deep << false << QString();
    // 100000 unclosed div tags before the text. Unlike the deep multipart, this row must succeed.
    QByteArray deepHtml =
        "Content-Type: text/html\r\n\r\n" + QByteArray("<div>").repeated(100000) + "fond";
    QTest::newRow("deep html") << deepHtml << true << QString();
}

void TestMailDecoder::brokenMessages()
{
    QFETCH(QByteArray, mail);
    QFETCH(bool, ok);
    QFETCH(QString, bodyStart);
    const DecodedMail decoded = decodeMail(mail);
    QCOMPARE(decoded.ok, ok);
    if (ok) {
        QVERIFY(decoded.body.startsWith(bodyStart));
        QVERIFY(decoded.error.french().isEmpty());
    } else {
        // Every failure starts with the same French prefix, and its body stays empty.
        QVERIFY2(decoded.error.french().startsWith(u"Le message n'a pas pu \u00EAtre lu : "_s),
                 qPrintable(decoded.error.french()));
        QVERIFY(decoded.body.isEmpty());
    }
}

// Only a header block makes bytes a message: a notification's labels are no headers.
void TestMailDecoder::headerDetection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("message");

    // The tab-led line continues the header above it.
    QTest::newRow("headers") << QByteArray("Received: by x\r\n\tfolded\r\nFrom: a@b\r\n\r\nbody")
                             << true;
    // A single header line, with neither line end nor body, is enough.
    QTest::newRow("headers only") << QByteArray("Subject: x") << true;
    QTest::newRow("LF line ends") << QByteArray("X-Tag: 1\nMessage-ID: <1@x>\n\nbody") << true;
    // An X- header alone is not enough. The LF row above passes because Message-ID stands beside
    // its X- line.
    QTest::newRow("unusual headers only") << QByteArray("X-Tag: 1\r\n\r\nbody") << false;
    QTest::newRow("notification") << fixture(u"notification-fr.eml"_s) << false;
    // A notification label with blanks before its colon comes first, so the later 'Date:' line
    // does not count.
    QTest::newRow("label first") << QByteArray("REFERENCE VENTE     : 1\r\nDate: x\r\n") << false;
    // As a mail program reads them: the first line that is no header starts the body, and
    // a blank before a colon does not end the headers.
    QTest::newRow("text after headers") << QByteArray("Subject: x\r\nhello world\r\n") << true;
    // The blank before the colon in the first line does not end the headers, so the From line
    // after it still counts.
    QTest::newRow("a blank before a colon")
        << QByteArray("X-Trap : 1\r\nFrom: a@b\r\n\r\nbody") << true;
    // A leading blank makes the first line a continuation with nothing to continue.
    QTest::newRow("folded first line") << QByteArray(" Subject: x\r\n\r\n") << false;
}

void TestMailDecoder::headerDetection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, message);
    QCOMPARE(looksLikeMailMessage(bytes), message);
}

QTEST_GUILESS_MAIN(TestMailDecoder)
#include "tst_maildecoder.moc"
