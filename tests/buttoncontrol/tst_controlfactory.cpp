/*
 * Checks that ControlFactory makes its buttons from a plugin loaded at run time, and that it
 * reports a broken installation. The first test drives a button only through the factory's
 * helpers: caption with access key, enabled state, and a click callback that a left click fires
 * and a right click does not. The second test points KADRUN_PLUGIN_DIR at a missing folder or at a
 * file that is not a library. It expects no button and a message naming the file looked for.
 */
#include "ControlFactory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

class TestControlFactory : public QObject
{
    Q_OBJECT

private slots:
    void buttonsComeFromThePlugin();
    void missingPluginIsReported_data();
    void missingPluginIsReported();
};

void TestControlFactory::buttonsComeFromThePlugin()
{
    QWidget window;
    PhraseText error;
    QWidget *button = ControlFactory::createButton(&window, &error);
    QVERIFY2(button, qPrintable(error.french()));
    QCOMPARE(button->parentWidget(), &window);
    // The meta-object's class name shows that the widget is the plugin's Tavimo class.
    QCOMPARE(button->metaObject()->className(), "Tavimo");

    ControlFactory::setCaption(button, u"&Valider"_s);
    QCOMPARE(button->property("Caption").toString(), u"&Valider"_s);
    // The access key is the letter after the ampersand, lower-cased: "&Valider" gives "v".
    QCOMPARE(button->property("AccessKey").toString(), u"v"_s);
    ControlFactory::setButtonEnabled(button, false);
    QVERIFY(!button->isEnabled());
    ControlFactory::setButtonEnabled(button, true);
    QVERIFY(button->isEnabled());

    int clicks = 0;
    QObject context;
    ControlFactory::onClick(button, &context, [&] { ++clicks; });
    // With no position given, mouseClick clicks the widget's centre, so the button needs a real
    // size.
    button->resize(75, 23);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QTest::mouseClick(button, Qt::RightButton);
    QCOMPARE(clicks, 1);
}

// A missing or damaged plugin is a broken installation: no button, and a message naming
// the file.
void TestControlFactory::missingPluginIsReported_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("missing folder") << false;
    QTest::newRow("damaged file") << true;
}

void TestControlFactory::missingPluginIsReported()
{
    QFETCH(bool, fileExists);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // The missing case uses a subfolder that is never created.
    const QString folder = fileExists ? scratch.path() : scratch.filePath(u"absent"_s);
    if (fileExists) {
        QFile damaged(scratch.filePath(u"libtavimo.so"_s));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a library");
    }
    const QByteArray saved = qgetenv("KADRUN_PLUGIN_DIR");
    qputenv("KADRUN_PLUGIN_DIR", folder.toLocal8Bit());
    PhraseText error;
    QWidget window;
    QWidget *button = ControlFactory::createButton(&window, &error);
    // Restored before any check, so a failing QVERIFY leaves the variable as it was for the rest
    // of the process.
    qputenv("KADRUN_PLUGIN_DIR", saved);
    QVERIFY(!button);
    QVERIFY2(error.french().contains(folder + u"/libtavimo.so"_s), qPrintable(error.french()));
}

QTEST_MAIN(TestControlFactory)
#include "tst_controlfactory.moc"
