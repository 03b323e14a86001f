// Two kadrun-tool imports and the review window's save, at once, over the same notifications:
// each sale is stored once, none is lost. The look for a stored sale and the write share one
// write transaction, so a second program never finds "nothing stored" while the first one
// is about to store it.

#include "OrderImport.h"
#include "PhraseTable.h"
#include "SalesDatabase.h"
#include "ScratchFolder.h"

#include "CheapKeyDerivation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Notifications = 120;
constexpr int Rounds = 3;

// Notification n: its own customer, so that each is a sale of its own.
QByteArray notification(const QByteArray &french, int n)
{
    return QByteArray(french)
        .replace("claire.martin@exemple.fr",
                 QByteArray("client" + QByteArray::number(n) + "@exemple.fr"))
        .replace("REFERENCE VENTE     : ",
                 QByteArray("REFERENCE VENTE     : R" + QByteArray::number(n)));
}

} // namespace

class TestImportRace : public QObject
{
    Q_OBJECT

    // The tools open the bases made here.
    ProductKeyDerivation m_asTheProgram;

private slots:
    void eachSaleIsStoredOnce()
    {
        const QString home = freshScratchHome();
        QFile fixture(qEnvironmentVariable("KADRUN_TEST_DATA") +
                      u"/mailimport/notification-fr.eml"_s);
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray french = fixture.readAll();
        QStringList files;
        QList<QByteArray> texts;
        QDir().mkpath(home + u"/mails"_s);
        for (int n = 0; n < Notifications; ++n) {
            texts << notification(french, n);
            QFile file(home + u"/mails/%1.txt"_s.arg(n, 3, 10, QChar(u'0')));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(texts.last()) > 0);
            files << file.fileName();
        }
        PhraseTable phrases;
        phrases.LoadDefaultPhrases();

        for (int round = 0; round < Rounds; ++round) {
            QFile::remove(SalesDatabase::fileIn(home));
            SalesDatabase database(home);
            database.setBusyTimeout(60000);
            QVERIFY(database.sales().nextSaleNumber()); // made, with its schema

            std::array<QProcess, 2> tools;
            for (QProcess &tool : tools) {
                tool.start(qEnvironmentVariable("KADRUN_TOOL"),
                           QStringList{u"import"_s, u"--type"_s, u"Logiciel"_s} + files);
                QVERIFY(tool.waitForStarted());
            }
            // Both tools are importing (each has told of its first file) before this
            // program starts: the three run over the same notifications at once.
            QByteArray told[2];
            for (int i = 0; i < 2; ++i) {
                while (!told[i].contains('\n') && tools[i].state() == QProcess::Running)
                    tools[i].waitForReadyRead(60000);
                told[i] += tools[i].readAllStandardOutput();
            }
            // Meanwhile the review window's "Valider" of each, "Non" to a stored sale, from
            // the last one: it meets the tools half-way.
            OrderImport import(database, phrases, nullptr);
            int savedHere = 0;
            for (int n = Notifications - 1; n >= 0; --n) {
                const OrderCandidate candidate =
                    import.read(IncomingMail::of(QString::number(n), texts[n]));
                QVERIFY(candidate.isOrder());
                const SaveResult saved =
                    import.save(candidate, candidate.order->draft(u"Logiciel"_s), true,
                                [](const QString &) { return ImportDecision::Skip; });
                QVERIFY2(saved.outcome != SaveResult::Outcome::Stay, qPrintable(saved.message));
                savedHere += saved.outcome == SaveResult::Outcome::Created;
            }
            int savedByTools = 0;
            for (int i = 0; i < 2; ++i) {
                QVERIFY(tools[i].state() == QProcess::NotRunning ||
                        tools[i].waitForFinished(300000));
                QVERIFY2(tools[i].exitCode() == 0, tools[i].readAllStandardError().constData());
                told[i] += tools[i].readAllStandardOutput();
                savedByTools += int(told[i].count("\"created\""));
            }

            QSet<QString> references;
            int sales = 0;
            QVERIFY(database.sales().readAllSales([&](Sale &&sale) {
                ++sales;
                references << sale[Sale::ReferenceVente];
            }));
            QCOMPARE(sales, Notifications);
            QCOMPARE(references.size(), Notifications);
            QCOMPARE(savedHere + savedByTools, Notifications);
            // One type, whoever made it first.
            int named = 0;
            for (const auto &type : database.catalogue().types().value)
                named += type.name == u"Logiciel";
            QCOMPARE(named, 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestImportRace)
#include "tst_importrace.moc"
