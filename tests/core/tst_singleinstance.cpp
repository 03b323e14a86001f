/*
 * Checks SingleInstance, a lock keyed by the application folder and kept in a separate lock
 * folder. The test program starts itself again with "--hold" or "--crash" to play a second
 * process, which main sends to runOtherInstance before any test runs; init gives every test its
 * own pair of temporary folders, whose paths otherArguments passes to that process.
 */
#include "SingleInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

// The test program plays the other instance too: "--hold <app folder> <lock folder>"
// takes the lock and keeps it until its input closes; "--crash" takes it and dies on
// the spot, leaving its lock file behind.
static int runOtherInstance(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // Exit code 2 tells the parent the lock was already taken.
    if (!instance.tryLock())
        return 2;
    if (qstrcmp(argv[1], "--crash") == 0)
        std::_Exit(3);
    // endl flushes the line the parent waits for; getline then blocks until the parent closes this
    // process's input.
    std::cout << "locked" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void secondLockFailsWhileTheFirstIsHeld();
    void anotherRunningProgramKeepsTheLock();
    void lockOfACrashedRunIsTakenOver();
    void oneLockPerApplicationFolder();

private:
    // The order matches argv[1] to argv[3] as runOtherInstance reads them.
    QStringList otherArguments(const char *mode) const
    {
        return {QString::fromLatin1(mode), m_home->path(), m_locks->path()};
    }
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_locks;
};

void TestSingleInstance::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_locks = std::make_unique<QTemporaryDir>();
}

void TestSingleInstance::secondLockFailsWhileTheFirstIsHeld()
{
    auto first = std::make_unique<SingleInstance>(m_home->path(), m_locks->path());
    QVERIFY(first->tryLock());
    QVERIFY(first->tryLock()); // asking again keeps it

    // The same folder under another spelling is the same program.
    SingleInstance second(m_home->path() + u"/"_s, m_locks->path());
    QCOMPARE(second.lockFilePath(), first->lockFilePath());
    QVERIFY(!second.tryLock());
    QVERIFY(!second.isLocked());

    // Destroying the first holder frees the lock.
    first.reset();
    QVERIFY(second.tryLock());
}

void TestSingleInstance::anotherRunningProgramKeepsTheLock()
{
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), otherArguments("--hold"));
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(60000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("locked"));

    SingleInstance second(m_home->path(), m_locks->path());
    QVERIFY(!second.tryLock());

    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    // Once the holder has exited with 0 the same object can take the lock.
    QVERIFY(second.tryLock());
}

void TestSingleInstance::lockOfACrashedRunIsTakenOver()
{
    QProcess crashed;
    crashed.start(QCoreApplication::applicationFilePath(), otherArguments("--crash"));
    QVERIFY(crashed.waitForFinished(60000));
    QCOMPARE(crashed.exitCode(), 3);

    SingleInstance next(m_home->path(), m_locks->path());
    QVERIFY(QFile::exists(next.lockFilePath()));
    // The file left by the crashed run is still there, yet taking the lock succeeds.
    QVERIFY(next.tryLock());
}

void TestSingleInstance::oneLockPerApplicationFolder()
{
    QTemporaryDir otherHome;
    SingleInstance first(m_home->path(), m_locks->path());
    SingleInstance elsewhere(otherHome.path(), m_locks->path());
    QVERIFY(first.tryLock());
    // Two application folders sharing one lock folder lock independently.
    QVERIFY(elsewhere.tryLock());
}

int main(int argc, char **argv)
{
    // Exactly three arguments with a known mode make this run the other instance instead of the
    // tests.
    if (argc == 4 && (qstrcmp(argv[1], "--hold") == 0 || qstrcmp(argv[1], "--crash") == 0))
        return runOtherInstance(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
