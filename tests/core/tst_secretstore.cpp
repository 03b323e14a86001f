#include "AppContext.h"
#include "PasswordKeeper.h"
#include "ScriptedInteraction.h"
#include "SecretStore.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Run twice by CTest: under a private D-Bus session with an unlocked keyring
// (KADRUN_EXPECT_KEYRING=1), and with the session bus pointing nowhere, where the secrets
// must stay in memory for the run.
class TestSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void storesReadsAndRemoves();
    void keyringHoldsSecretsApartByServiceAndKey();
    void keeperAsksOnceThenKeeps();
    void cancelledQuestionKeepsNothing();

private:
    bool m_keyring = false;
};

void TestSecretStore::initTestCase()
{
    m_keyring = qEnvironmentVariable("KADRUN_EXPECT_KEYRING") == u"1";
    // Left from an earlier run of the same scratch keyring.
    SecretStore store;
    for (const QString &key :
         {u"smtp://a@b:465"_s, u"imap://a@b:993"_s, u"keeper"_s, u"cancelled"_s})
        store.remove(key);
}

void TestSecretStore::storesReadsAndRemoves()
{
    SecretStore store;
    const QString key = u"smtp://a@b:465"_s;
    const QString secret = u"pâss wörd \"'\\ 🔑"_s;
    QVERIFY(!store.read(key));
    QCOMPARE(store.write(key, secret), m_keyring);
    QCOMPARE(SecretStore::keptInMemory(), !m_keyring);
    QCOMPARE(store.read(key), secret);
    // Another store of the program sees it: the keyring, or the run's shared memory.
    QCOMPARE(SecretStore().read(key), secret);
    QVERIFY(store.write(key, u"second"_s) == m_keyring);
    QCOMPARE(store.read(key), u"second"_s);
    store.remove(key);
    QVERIFY(!store.read(key));
    store.remove(key); // removing what is not there is no fault
}

void TestSecretStore::keyringHoldsSecretsApartByServiceAndKey()
{
    SecretStore kadrun;
    SecretStore other(u"Kadrun-other"_s);
    kadrun.write(u"imap://a@b:993"_s, u"one"_s);
    QVERIFY(!kadrun.read(u"smtp://a@b:465"_s));
    QVERIFY(!other.read(u"imap://a@b:993"_s));
    other.write(u"imap://a@b:993"_s, u"two"_s);
    QCOMPARE(kadrun.read(u"imap://a@b:993"_s), u"one"_s);
    QCOMPARE(other.read(u"imap://a@b:993"_s), u"two"_s);
    kadrun.remove(u"imap://a@b:993"_s);
    other.remove(u"imap://a@b:993"_s);
    QVERIFY(!other.read(u"imap://a@b:993"_s));
}

void TestSecretStore::keeperAsksOnceThenKeeps()
{
    ScriptedInteraction interaction;
    AppContext ctx;
    ctx.phrases.LoadDefaultPhrases();
    ctx.interaction = &interaction;
    PasswordKeeper keeper(ctx);

    interaction.passwordAnswers.push_back(u"typed"_s);
    QCOMPARE(keeper.password(u"keeper"_s, u"vendeur@smtp.example.com"_s), u"typed"_s);
    QCOMPARE(keeper.password(u"keeper"_s, u"vendeur@smtp.example.com"_s), u"typed"_s);
    QCOMPARE(interaction.passwordPrompts.size(), 1);
    QVERIFY(
        interaction.passwordPrompts[0].startsWith(u"Mot de passe de vendeur@smtp.example.com :"_s));
    // Without a keyring the first question says the password lasts for this run only.
    const QString notice = ctx.phrases.newLabel(Labels::PasswordNotKept);
    QCOMPARE(interaction.passwordPrompts[0].contains(notice), !m_keyring);
    QCOMPARE(PasswordKeeper(ctx).password(u"keeper"_s, u"x"_s), u"typed"_s);

    // A refused password is forgotten: the next use asks again, without the notice.
    keeper.forget(u"keeper"_s);
    interaction.passwordAnswers.push_back(u"retyped"_s);
    QCOMPARE(keeper.password(u"keeper"_s, u"x"_s), u"retyped"_s);
    QCOMPARE(interaction.passwordPrompts.size(), 2);
    QVERIFY(!interaction.passwordPrompts[1].contains(notice));
    keeper.forget(u"keeper"_s);
}

void TestSecretStore::cancelledQuestionKeepsNothing()
{
    ScriptedInteraction interaction;
    AppContext ctx;
    ctx.phrases.LoadDefaultPhrases();
    ctx.interaction = &interaction;
    PasswordKeeper keeper(ctx);
    interaction.passwordAnswers.push_back(std::nullopt);
    interaction.passwordAnswers.push_back(QString());
    QVERIFY(!keeper.password(u"cancelled"_s, u"x"_s));
    QCOMPARE(keeper.password(u"cancelled"_s, u"x"_s), QString()); // empty: used, not kept
    QVERIFY(!SecretStore().read(u"cancelled"_s));
}

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
