/*
 * Runs MailSender against two local SMTP sinks, a server that never answers and a shell script
 * standing in for a desktop mail program, while ScriptedInteraction plays the user. Each test
 * queues answers for the compose window and the password question, calls send once or more, then
 * checks the status code, needsShowing, what reached the sink and the interaction's counters.
 * initTestCase starts both sinks once for the whole run, so their message lists grow from test to
 * test and each test compares counts with a value taken before it sends. init empties the queued
 * answers and counters before every test, and all tests share m_ctx.
 */
#include "AppContext.h"
#include "FrmCompose.h"
#include "FrmQuestion.h"
#include "MailDecoder.h"
#include "MailSender.h"
#include "ScratchFolder.h"
#include "ScriptedInteraction.h"
#include "SilentServer.h"
#include "SmtpSink.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;

// Reads the "Caption" property when the button has one and falls back to the standard "text"
// property otherwise, so both kinds of button report their caption.
QString captionOf(QWidget *button)
{
    return button->property("Caption").isValid() ? button->property("Caption").toString()
                                                 : button->property("text").toString();
}

// Answers the compose window as a person would: optionally corrects the address, types a
// text, then clicks one of its buttons. Records what the window showed.
struct Shown
{
    // Filled by a brace list in the answer below, so the order of these fields must match the
    // order of the values there.
    QString title, address, name, subject, attachment, sendCaption;
};
// The returned lambda copies its arguments, except shown, which is a pointer: the Shown it points
// to must outlive the send call that runs the lambda.
ScriptedInteraction::ModalAnswer answer(const char *button, const QString &typed = {},
                                        Shown *shown = nullptr, const QString &address = {})
{
    return [=](QDialog &window) {
        auto *to = window.findChild<QLineEdit *>(u"Destinataire"_s);
        auto *text = window.findChild<QPlainTextEdit *>(u"Texte"_s);
        QWidget *send = window.findChild<QWidget *>(u"Envoyer"_s);
        if (shown) {
            *shown = {window.windowTitle(),
                      to->text(),
                      window.findChild<QLabel *>(u"NomDestinataire"_s)->text(),
                      window.findChild<QLineEdit *>(u"Objet"_s)->text(),
                      window.findChild<QLabel *>(u"PieceJointe"_s)->text(),
                      captionOf(send)};
        }
        // With an address given, an invalid one is tried first; the window must still be open and
        // not accepted before the good address is put in.
        if (!address.isEmpty()) {
            // A wrong address first: "Envoyer" does nothing with it.
            to->setText(u"pas une adresse"_s);
            QTest::mouseClick(send, Qt::LeftButton);
            if (window.result() == QDialog::Accepted || !window.isVisible())
                return int(QDialog::Accepted) + 100; // fails the caller's comparison
            to->setText(address);
        }
        // The text gets focus first, as it would when a person clicks into it, before the
        // characters are typed.
        text->setFocus();
        QTest::keyClicks(text, typed);
        QTest::mouseClick(window.findChild<QWidget *>(QString::fromLatin1(button)), Qt::LeftButton);
        // The dialog's result after the click is what the scripted answer gives back as the
        // window's outcome.
        return window.result();
    };
}

} // namespace

class TestMailSender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void composeWindowThenSmtp();
    void cancelSendsNothing();
    void passwordAskedOnceAndAgainWhenRefused();
    void failedMessageIsWrittenOnlyOnce();
    void accountThatCannotSendOpensNoWindow();
    void missingAttachmentSendsNothing_data();
    void missingAttachmentSendsNothing();
    void desktopProgramGetsTheMessage();
    void slowServerDoesNotFreezeAndCanBeCancelled();
    void screenshots();

private:
    // Points at the sink on the loopback address with no encryption; a user name is set only when
    // logOn is true, which is what makes the sender ask for a password.
    MailSettings smtpSettings(const SmtpSink &sink, bool logOn) const
    {
        MailSettings settings;
        settings.sending = MailSettings::Sending::Smtp;
        settings.smtp.host = u"127.0.0.1"_s;
        settings.smtp.port = sink.port();
        settings.smtp.security = SmtpAccount::Security::None;
        settings.smtp.fromAddress = u"vendeur@example.com"_s;
        settings.smtp.user = logOn ? QString::fromLatin1(SmtpSink::User) : QString();
        settings.smtp.timeoutSeconds = 10;
        return settings;
    }
    // Builds the same message on every call, with the attachment written by initTestCase.
    OutgoingMail mail() const
    {
        OutgoingMail mail;
        mail.recipientName = u"Zoé Martin"_s;
        mail.recipientAddress = u"zoe@example.org"_s;
        mail.subject = u"Licence : Kadrun Pro"_s;
        mail.attachmentPath = m_attachment;
        return mail;
    }

    QTemporaryDir m_dir;
    QString m_attachment;
    // Started once in initTestCase and kept running for every test; each sink remembers all it has
    // received.
    SmtpSink m_plain;
    SmtpSink m_logOn;
    ScriptedInteraction m_interaction;
    // Its interaction points at m_interaction, so every window and password question goes through
    // the scripted answers.
    AppContext m_ctx;
};

// DBUS_SESSION_BUS_ADDRESS must be changed before any password store is reached, which is why it
// comes first.
void TestMailSender::initTestCase()
{
    // Passwords must not reach the keyring of whoever runs the tests: none here, so they
    // stay in memory.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kadrun-no-bus");
    QVERIFY(m_dir.isValid());
    m_attachment = m_dir.filePath(u"Licence Zoé.lic"_s);
    QFile file(m_attachment);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // composeWindowThenSmtp looks for exactly these nine bytes, in base64, in the received
    // message.
    file.write("KEY-1234\n");
    file.close();
    for (auto [sink, mode] :
         {std::pair{&m_plain, SmtpSink::Mode::Plain}, {&m_logOn, SmtpSink::Mode::PlainWithLogOn}}) {
        // start returns an empty string on success and otherwise the reason, which becomes the
        // failure text.
        const QString why = sink->start(mode);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    m_ctx.phrases.LoadDefaultPhrases();
    m_ctx.interaction = &m_interaction;
}

// Clears what earlier tests queued or counted; the sinks are not reset, so their counts carry
// over.
void TestMailSender::init()
{
    m_interaction.modalAnswers.clear();
    m_interaction.passwordAnswers.clear();
    m_interaction.passwordPrompts.clear();
    m_interaction.modalCount = 0;
}

void TestMailSender::composeWindowThenSmtp()
{
    Shown shown;
    m_interaction.answerNext(
        answer("Envoyer", u"Merci pour votre achat."_s, &shown, u"zoe.martin@example.net"_s));
    const MailStatus status = MailSender(m_ctx, smtpSettings(m_plain, false)).send(mail());
    QVERIFY2(status, qPrintable(status.message.french()));
    // The window showed the address it opened with, while the sink's X-RcptTo line proves the
    // message went to the corrected address.
    QCOMPARE(shown.title, u"  Nouveau message"_s);
    QCOMPARE(shown.address, u"zoe@example.org"_s);
    QCOMPARE(shown.name, u"Zoé Martin"_s);
    QCOMPARE(shown.subject, u"Licence : Kadrun Pro"_s);
    QCOMPARE(shown.attachment, u"Licence Zoé.lic"_s);
    QCOMPARE(shown.sendCaption, u"Envoyer"_s);

    const QList<QByteArray> received = m_plain.messages();
    QCOMPARE(received.size(), 1);
    QVERIFY(received[0].contains("X-RcptTo: zoe.martin@example.net"));
    const DecodedMail decoded = decodeMail(received[0]);
    QCOMPARE(decoded.subject, u"Licence : Kadrun Pro"_s);
    QCOMPARE(decoded.body, u"Merci pour votre achat."_s);
    QVERIFY(received[0].contains("S0VZLTEyMzQK")); // the file, in base64
}

void TestMailSender::cancelSendsNothing()
{
    // Taken before sending because the sink keeps the messages of earlier tests.
    const qsizetype before = m_logOn.messages().size();
    m_interaction.answerNext(answer("Annuler", u"abandon"_s));
    const MailStatus status = MailSender(m_ctx, smtpSettings(m_logOn, true)).send(mail());
    QVERIFY(status);
    QCOMPARE(m_interaction.modalCount, 1);
    // Cancelling the compose window ends the sending before any password is asked for.
    QVERIFY(m_interaction.passwordPrompts.isEmpty());
    QCOMPARE(m_logOn.messages().size(), before);
}

void TestMailSender::passwordAskedOnceAndAgainWhenRefused()
{
    const MailSettings settings = smtpSettings(m_logOn, true);
    const qsizetype before = m_logOn.messages().size();
    // The question cancelled: nothing sent, nothing to show.
    m_interaction.answerNext(answer("Envoyer"));
    // An empty optional stands for a cancelled password question: NotSignedOn, with nothing for
    // the user to see.
    m_interaction.passwordAnswers.push_back(std::nullopt);
    MailStatus status = MailSender(m_ctx, settings).send(mail());
    QCOMPARE(status.code, Code::NotSignedOn);
    QVERIFY(!MailSender::needsShowing(status));
    // Refused: the failure is for the message box, and the password is forgotten.
    m_interaction.answerNext(answer("Envoyer"));
    m_interaction.passwordAnswers.push_back(u"wrong"_s);
    status = MailSender(m_ctx, settings).send(mail());
    QCOMPARE(status.code, Code::AuthenticationFailed);
    QVERIFY(MailSender::needsShowing(status));
    // The question names the account and host it is asking about.
    QVERIFY(m_interaction.passwordPrompts.last().contains(u"vendeur@127.0.0.1"_s));

    m_interaction.answerNext(answer("Envoyer"));
    m_interaction.passwordAnswers.push_back(QString::fromLatin1(SmtpSink::Password));
    status = MailSender(m_ctx, settings).send(mail());
    QVERIFY2(status, qPrintable(status.message.french()));
    // Kept for the run: the next message goes without a question.
    m_interaction.answerNext(answer("Envoyer"));
    QVERIFY(MailSender(m_ctx, settings).send(mail()));
    // Worked count: the cancelled, wrong and right passwords make three questions; the fourth send
    // asks none. Only the last two sends reach the sink, hence before + 2.
    QCOMPARE(m_interaction.passwordPrompts.size(), 3);
    QCOMPARE(m_logOn.messages().size(), before + 2);
}

// What the user wrote for a message that failed comes back with that message, until it goes.
void TestMailSender::failedMessageIsWrittenOnlyOnce()
{
    MailSettings settings = smtpSettings(m_plain, false);
    // freePort gives a port nothing listens on, so the first send fails with ConnectionFailed.
    settings.smtp.port = SmtpSink::freePort();
    OutgoingMail message = mail();
    // A copy of the attachment under another name makes this message differ from mail()'s by its
    // attachment.
    message.attachmentPath = m_dir.filePath(u"Document.pdf"_s);
    QFile::copy(m_attachment, message.attachmentPath);
    m_interaction.answerNext(answer("Envoyer", u"Premier essai."_s));
    MailStatus status = MailSender(m_ctx, settings).send(message);
    QCOMPARE(status.code, Code::ConnectionFailed);

    const qsizetype before = m_plain.messages().size();
    settings.smtp.port = m_plain.port();
    QString shownText;
    // The second try goes to the working sink and reads the text the window opens with before
    // clicking "Envoyer".
    m_interaction.answerNext([&](QDialog &window) {
        shownText = window.findChild<QPlainTextEdit *>(u"Texte"_s)->toPlainText();
        QTest::mouseClick(window.findChild<QWidget *>(u"Envoyer"_s), Qt::LeftButton);
        return window.result();
    });
    QVERIFY(MailSender(m_ctx, settings).send(message));
    QCOMPARE(shownText, u"Premier essai."_s);
    QCOMPARE(m_plain.messages().size(), before + 1);

    // Sent: the next message starts blank.
    m_interaction.answerNext([&](QDialog &window) {
        shownText = window.findChild<QPlainTextEdit *>(u"Texte"_s)->toPlainText();
        // Rejected without typing: send still returns a success status, as a cancel does, but
        // nothing is sent.
        return int(QDialog::Rejected);
    });
    QVERIFY(MailSender(m_ctx, settings).send(message));
    QCOMPARE(shownText, QString());
}

void TestMailSender::accountThatCannotSendOpensNoWindow()
{
    MailSettings settings = smtpSettings(m_plain, false);
    // An empty host gives NotFound, which is shown; a from address without "@" gives BadMessage.
    // modalCount stays 0 across both sends.
    settings.smtp.host.clear();
    MailStatus status = MailSender(m_ctx, settings).send(mail());
    QCOMPARE(status.code, Code::NotFound);
    QVERIFY(MailSender::needsShowing(status));
    settings = smtpSettings(m_plain, false);
    settings.smtp.fromAddress = u"vendeur"_s;
    status = MailSender(m_ctx, settings).send(mail());
    QCOMPARE(status.code, Code::BadMessage);
    QCOMPARE(m_interaction.modalCount, 0);
}

void TestMailSender::missingAttachmentSendsNothing_data()
{
    QTest::addColumn<bool>("smtp");
    QTest::newRow("SMTP") << true;
    QTest::newRow("desktop program") << false;
}

// No window, no program: a modal window would fail the test.
void TestMailSender::missingAttachmentSendsNothing()
{
    QFETCH(bool, smtp);
    MailSettings settings = smtpSettings(m_plain, false);
    if (!smtp) {
        settings.sending = MailSettings::Sending::DesktopProgram;
        // The desktop row needs a command; /bin/false gives it one that exits with a failure if it
        // runs.
        settings.composeCommand = u"/bin/false"_s;
    }
    OutgoingMail message = mail();
    message.attachmentPath = m_dir.filePath(u"absent.pdf"_s);
    const MailStatus status = MailSender(m_ctx, settings).send(message);
    QCOMPARE(status.code, Code::NotFound);
    QVERIFY(!MailSender::needsShowing(status));
    QCOMPARE(m_interaction.modalCount, 0);
}

// A recording command stands for the desktop's mail program.
void TestMailSender::desktopProgramGetsTheMessage()
{
    const QString script = m_dir.filePath(u"record.sh"_s);
    // The script writes each of its arguments on its own line to "<script>.out" and exits with 3
    // when its first argument is "fail".
    QVERIFY(writeScript(
        script,
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.out\"\n[ \"$1\" = fail ] && exit 3\nexit 0\n"));

    MailSettings settings;
    settings.sending = MailSettings::Sending::DesktopProgram;
    // The expected output shows "Licence : Kadrun Pro" and the attachment path, spaces included,
    // each on one line, so each placeholder reaches the program as a single argument.
    settings.composeCommand = u"\"%1\" --subject {subject} --attach {file} {address}"_s.arg(script);
    const MailStatus sent = MailSender(m_ctx, settings).send(mail());
    QVERIFY2(sent, qPrintable(QString::number(int(sent.code)) + sent.message.french()));
    QFile out(script + u".out"_s);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(
        QString::fromUtf8(out.readAll()),
        u"--subject\nLicence : Kadrun Pro\n--attach\n%1\nzoe@example.org\n"_s.arg(m_attachment));
    QCOMPARE(m_interaction.modalCount, 0);

    settings.composeCommand = u"\"%1\" fail {address}"_s.arg(script);
    const MailStatus failed = MailSender(m_ctx, settings).send(mail());
    QVERIFY(MailSender::needsShowing(failed));
    // The script's exit status 3 is named in the message meant for the user.
    QVERIFY2(failed.message.french().contains(u"code 3"_s), qPrintable(failed.message.french()));
}

// A server that takes the connection and never answers, with waits longer than any test: the
// sending window shows the recipient and keeps the windows running (a timer fires), and its
// "Annuler" ends the sending at once, without a message; what the user wrote is kept.
void TestMailSender::slowServerDoesNotFreezeAndCanBeCancelled()
{
    SilentServer server;
    QVERIFY(server.isListening());
    MailSettings settings = smtpSettings(m_plain, false);
    settings.smtp.port = server.port();
    // Both waits are a day long, so only the "Annuler" click can end the sending.
    settings.smtp.timeoutSeconds = 24 * 3600;
    settings.smtp.deadlineSeconds = 24 * 3600;

    QString shownText;
    QString shownTitle;
    // This timer can fire only if send keeps the event loop running while it waits; it looks for
    // the visible sending window, records it and cancels it.
    QTimer::singleShot(300, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() != u"FrmSending" || !window->isVisible())
                continue;
            shownTitle = window->windowTitle();
            shownText = window->findChild<QLabel *>(u"Texte"_s)->text();
            QTest::mouseClick(window->findChild<QWidget *>(u"Annuler"_s), Qt::LeftButton);
        }
    });
    m_interaction.answerNext(answer("Envoyer", u"Bonjour"_s));
    const MailStatus status = MailSender(m_ctx, settings).send(mail());
    QCOMPARE(status.code, Code::Cancelled);
    QVERIFY(!MailSender::needsShowing(status));
    QCOMPARE(shownTitle, u"  Envoi du message"_s);
    QCOMPARE(shownText, u"Envoi du message \u00E0 zoe@example.org ..."_s);

    // Sent again, the message opens with what the user wrote.
    QString text;
    // Reads the text the next compose window opens with, then closes it without sending.
    m_interaction.answerNext([&text](QDialog &window) {
        text = window.findChild<QPlainTextEdit *>(u"Texte"_s)->toPlainText();
        return int(QDialog::Rejected);
    });
    QVERIFY(MailSender(m_ctx, settings).send(mail()));
    QCOMPARE(text, u"Bonjour"_s);
}

// The sending window during a sending to a silent server, and the certificate question.
void TestMailSender::screenshots()
{
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("pictures only on demand (tests/screenshots/mail.sh)");
    // Sets a font on each window for the pictures; it is cleared at the end because m_ctx is
    // shared by later tests.
    m_ctx.DressWindow = [](QWidget *window) { window->setFont(QFont(u"Verdana"_s)); };
    SilentServer server;
    QVERIFY(server.isListening());
    MailSettings settings = smtpSettings(m_plain, false);
    settings.smtp.port = server.port();
    // Sixty seconds is well beyond the half-second timer, so the picture is taken while the
    // sending still waits.
    settings.smtp.timeoutSeconds = 60;
    bool saved = false;
    QTimer::singleShot(500, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() != u"FrmSending" || !window->isVisible())
                continue;
            saved = window->grab().save(folder + u"/sending.png"_s);
            QTest::mouseClick(window->findChild<QWidget *>(u"Annuler"_s), Qt::LeftButton);
        }
    });
    m_interaction.answerNext(answer("Envoyer"));
    QCOMPARE(MailSender(m_ctx, settings).send(mail()).code, Code::Cancelled);
    QVERIFY(saved);

    FrmQuestion question(m_ctx);
    // The sample host, reason and fingerprint fill the placeholders of the certificate phrase, as
    // a real question would show them.
    question.setMessage(m_ctx.phrases.MessagePhrases[Messages::MailCertificateReason].arg(
        u"imap.exemple.fr:993"_s,
        u"certificat auto-sign\u00E9, le certificat est celui d'un autre serveur"_s,
        u"af32a901bcccdc7b32b4dcd33345521a5e184835979450ad8f0f1dce55bc23e0"_s));
    question.PrepareQuestion(QuestionMode::Question);
    question.show();
    // Gives the window time to paint before it is grabbed.
    QTest::qWait(200);
    QVERIFY(question.grab().save(folder + u"/certificate.png"_s));
    m_ctx.DressWindow = nullptr;
}

QTEST_MAIN(TestMailSender)
#include "tst_mailsender.moc"
