#include "DesktopInteraction.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// "--write-arguments <file> ...": the test program started as another program writes the
// arguments it received, one a line; the file appears whole.
static int writeArguments(int argc, char **argv)
{
    const QString path = QString::fromLocal8Bit(argv[2]);
    QFile out(path + u".part"_s);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 3; i < argc; ++i)
        out.write(QByteArray(argv[i]) + '\n');
    out.close();
    return out.rename(path) ? 0 : 1;
}

class TestDesktopInteraction : public QObject
{
    Q_OBJECT
private slots:
    void programsStartWithoutAShell();
    void quitEndsEveryLoopAtOnce();
};

void TestDesktopInteraction::programsStartWithoutAShell()
{
    DesktopInteraction desktop;
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"shell-ran"_s);
    const QString written = dir.filePath(u"arguments"_s);

    // Text from a sale reaches the program as it is, never read by a shell.
    const QStringList arguments{u"--write-arguments"_s, written, u"Dupont; touch "_s + marker,
                                u"$(touch "_s + marker + u')', u"l'Été \"quoted\""_s};
    QVERIFY(desktop.startProgram(QCoreApplication::applicationFilePath(), arguments));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(written), 60000);
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList received =
        QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(received, arguments.mid(2));
    QVERIFY(!QFile::exists(marker));

    QVERIFY(!desktop.startProgram(u"touch "_s + marker, {}));
    QVERIFY(!desktop.startProgram(QString(), {}));
    QVERIFY(!QFile::exists(marker));
}

// The quit question's "Oui" is answered while the box is modal: the box's loop and the
// program's loop both end, and a window opened after that does not wait for anyone.
void TestDesktopInteraction::quitEndsEveryLoopAtOnce()
{
    DesktopInteraction desktop;
    bool boxReturned = false;
    int lateResult = -1;
    QTimer::singleShot(0, [&] {
        QDialog box;
        QTimer::singleShot(0, [&] { desktop.quit(7); });
        desktop.runModal(box);
        boxReturned = true;
        QDialog late;
        // Accepted only if the late window were left waiting.
        QTimer::singleShot(3000, &late, &QDialog::accept);
        lateResult = desktop.runModal(late);
    });
    QCOMPARE(QApplication::exec(), 7);
    QVERIFY(boxReturned);
    QCOMPARE(lateResult, int(QDialog::Rejected));
}

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--write-arguments") == 0)
        return writeArguments(argc, argv);
    QApplication app(argc, argv);
    TestDesktopInteraction test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopinteraction.moc"
