/*
 * Tests the Tavimo button plugin as a host reaches it, through the meta-object system only. The
 * factory is found by its plugin identifier, buttons are made by invoking its create method, and
 * properties, signals and slots are reached by name. Before each test, init builds a fresh 200 x
 * 120 window holding one button. After each test, cleanup releases stray mouse buttons and moves
 * the cursor away, so no test sees another's state. MemoryStore records how a button loads, saves
 * and reports its properties, and Recorder logs its signals as text lines so that whole event
 * sequences can be compared. Looks are checked pixel by pixel against reference PNGs, or by
 * counting pixels close to a pure ink colour.
 */
#include "TavimoPropertyStore.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Rgb = std::tuple<int, int, int>;

// A host's property store kept in memory: what was read (in order), written and reported.
class MemoryStore : public TavimoPropertyStore
{
public:
    // Values handed to the button on a read; a name missing here yields the default the button
    // passes in.
    QVariantMap values;
    // Every name asked for, in order, including names with no stored value, so that the load order
    // can be compared.
    QStringList reads;
    // Keyed by name, so keys() come back sorted and a second write of the same name replaces the
    // first.
    QMap<QString, std::pair<QVariant, QVariant>> writes; // value, default
    // Names the button reported as changed, in the order reported.
    QStringList changes;

    QVariant readProperty(const QString &name, const QVariant &defaultValue) override
    {
        // The name is logged before answering, so reads of absent names appear too.
        reads << name;
        return values.value(name, defaultValue);
    }
    void writeProperty(const QString &name, const QVariant &value,
                       const QVariant &defaultValue) override
    {
        writes[name] = {value, defaultValue};
    }
    void propertyChanged(const QString &name) override { changes << name; }
};

// Writes down every event of a button, connected by name as a host would.
class Recorder : public QObject
{
    Q_OBJECT
public:
    QStringList log;

    explicit Recorder(QObject *button)
    {
        // Rows of signal and slot signatures; each button event is paired with the slot of the
        // same name that logs it.
        const char *const connections[][2] = {
            {SIGNAL(Click()), SLOT(onClick())},
            {SIGNAL(MouseDown(short, short, float, float)),
             SLOT(onMouseDown(short, short, float, float))},
            {SIGNAL(MouseMove(short, short, float, float)),
             SLOT(onMouseMove(short, short, float, float))},
            {SIGNAL(MouseUp(short, short, float, float)),
             SLOT(onMouseUp(short, short, float, float))},
            {SIGNAL(KeyPress(short)), SLOT(onKeyPress(short))},
            {SIGNAL(KeyDown(short, short)), SLOT(onKeyDown(short, short))},
            {SIGNAL(KeyUp(short, short)), SLOT(onKeyUp(short, short))},
            {SIGNAL(MouseOver()), SLOT(onMouseOver())},
            {SIGNAL(MouseOut()), SLOT(onMouseOut())},
        };
        // Connection by string: a signal the button lacks, or a signature that differs, makes
        // connect return false and QVERIFY report the failure.
        for (const auto &connection : connections)
            QVERIFY(connect(button, connection[0], this, connection[1]));
    }

    // The events' names only.
    QStringList names() const
    {
        // Keeps the first space-separated word: "MouseDown 1 0 20 10" becomes "MouseDown".
        QStringList result;
        for (const QString &entry : log)
            result << entry.section(u' ', 0, 0);
        return result;
    }

public slots:
    void onClick() { log << u"Click"_s; }
    void onMouseDown(short b, short s, float x, float y) { mouse(u"MouseDown"_s, b, s, x, y); }
    void onMouseMove(short b, short s, float x, float y) { mouse(u"MouseMove"_s, b, s, x, y); }
    void onMouseUp(short b, short s, float x, float y) { mouse(u"MouseUp"_s, b, s, x, y); }
    // KeyPress carries the character code, while KeyDown and KeyUp carry the key code and the
    // shift state. For the A key the tests expect KeyDown 65 but KeyPress 97.
    void onKeyPress(short ascii) { log << u"KeyPress %1"_s.arg(ascii); }
    void onKeyDown(short code, short shift) { log << u"KeyDown %1 %2"_s.arg(code).arg(shift); }
    void onKeyUp(short code, short shift) { log << u"KeyUp %1 %2"_s.arg(code).arg(shift); }
    void onMouseOver() { log << u"MouseOver"_s; }
    void onMouseOut() { log << u"MouseOut"_s; }

private:
    void mouse(const QString &name, short b, short s, float x, float y)
    {
        // Logs button, shift, x and y in that order: a left click with Shift at (20, 10) gives
        // "MouseDown 1 1 20 10".
        log << u"%1 %2 %3 %4 %5"_s.arg(name).arg(b).arg(s).arg(x).arg(y);
    }
};

// Splits a pixel into a tuple so that an exact colour can be compared with ==.
Rgb rgbAt(const QImage &image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

// Pixels of a caption drawn in a pure colour: strongly of that colour.
bool isInk(QRgb pixel, const Rgb &ink)
{
    // A pixel counts as ink when each channel is within 39 of the ink. For a red ink, (230, 20,
    // 30) counts, since the differences are 25, 20 and 30.
    const auto [r, g, b] = ink;
    return qAbs(qRed(pixel) - r) < 40 && qAbs(qGreen(pixel) - g) < 40 &&
           qAbs(qBlue(pixel) - b) < 40;
}

int countInk(const QImage &image, const Rgb &ink)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isInk(image.pixel(x, y), ink);
    return count;
}

// The bounding box of a caption's ink.
QRect inkBox(const QImage &image, const Rgb &ink)
{
    // Starts empty and stays empty when no pixel is ink; each ink pixel's 1 x 1 rectangle, united
    // in, grows it to the smallest box holding them all.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y), ink))
                box |= QRect(x, y, 1, 1);
    return box;
}

// How a face differs from its reference image, tests/data/buttoncontrol/<name>.png, pixel by
// pixel; empty when it does not. At a scale of 2, each pixel of the reference is a 2 x 2 block
// of the face. The references were saved once from a face known right; after a deliberate
// change of the look, KADRUN_WRITE_REFERENCES=1 saves them again (at a scale of 1).
QString differenceFromReference(const QImage &face, const QString &name, int scale = 1)
{
    const QString file =
        qEnvironmentVariable("KADRUN_TEST_DATA") + u"/buttoncontrol/"_s + name + u".png"_s;
    const QImage actual = face.convertToFormat(QImage::Format_RGB32);
    // References are rewritten only at scale 1, since a scaled face is larger than its reference.
    // After the save, the comparison below reads the file just written and finds no difference.
    if (scale == 1 && qEnvironmentVariableIntValue("KADRUN_WRITE_REFERENCES") == 1) {
        QDir().mkpath(QFileInfo(file).path());
        if (!actual.save(file))
            return u"cannot write "_s + file;
    }
    // A missing or unreadable file gives a null image, which is reported instead of compared.
    const QImage reference = QImage(file).convertToFormat(QImage::Format_RGB32);
    if (reference.isNull())
        return u"no reference image "_s + file;
    // At scale 2, a 75 x 23 reference needs a 150 x 46 face.
    if (actual.size() != reference.size() * scale)
        return u"the face is %1 x %2, the reference %3 x %4"_s.arg(actual.width())
            .arg(actual.height())
            .arg(reference.width())
            .arg(reference.height());
    int differing = 0;
    QString first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb is = actual.pixel(x, y);
            // Integer division maps each face pixel to its reference pixel: at scale 2, face
            // pixels (0, 0) to (1, 1) all compare with reference pixel (0, 0).
            const QRgb was = reference.pixel(x / scale, y / scale);
            if (is == was)
                continue;
            // Only the first differing pixel is described; the others are only counted.
            if (!differing++)
                first = u"pixel (%1, %2) is %3, %4, %5 instead of %6, %7, %8"_s.arg(x)
                            .arg(y)
                            .arg(qRed(is))
                            .arg(qGreen(is))
                            .arg(qBlue(is))
                            .arg(qRed(was))
                            .arg(qGreen(was))
                            .arg(qBlue(was));
        }
    if (!differing)
        return {};
    // The differing face is saved under KADRUN_HOME so that it can be inspected beside the
    // reference.
    const QString saved =
        QDir(qEnvironmentVariable("KADRUN_HOME")).filePath(name + u"-actual.png"_s);
    actual.save(saved);
    return u"%1 pixels differ from %2; first %3; the face is saved as %4"_s.arg(differing).arg(
        file, first, saved);
}

// Pure inks given to captions in the colour and layout tests; isInk measures against them.
const Rgb Blue{0, 0, 255};
const Rgb Red{255, 0, 0};

} // namespace

class TestTavimo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newButton();
    void geometryValues_data();
    void geometryValues();
    void initialisedByTheHost();
    void loadsInOrder();
    void refusesBadStoredGeometry();
    void savesEveryProperty();
    void writesAreReported();

    void accessKeys_data();
    void accessKeys();
    void accessKeyClicks();
    void enterOrSpaceClicksOnRelease_data();
    void enterOrSpaceClicksOnRelease();
    void otherReleaseDoesNotClick();
    void arrowKeysMoveFocus_data();
    void arrowKeysMoveFocus();

    void leftClick();
    void rightPressNeitherPressesNorClicks();
    void doubleClickClicksOnce();
    void hoverOncePerVisit();
    void dragOutAndBackLeavesHoverWorking();

    void restLook();
    void hoverLook();
    void focusLook();
    void hoverWinsOverFocus();
    void pressedLook();
    void disabledLook();
    void captionColours();
    void captionLayout();
    void highDensityIsCrisp();

    // ---- Accessibility tools
    void accessibleName_data();
    void accessibleName();
    void accessibleButton();
    void accessiblePress();

private:
    QWidget *createButton(QWidget *parent);
    // A shown, active window holding one 75 x 23 button with an empty caption, away from
    // the window's edges so that the mouse can leave it.
    QWidget *showButton(QSize size = QSize(75, 23));
    // grab works in device pixels, so at a scale factor of 2 the face is twice the button's
    // logical size.
    QImage face() const { return m_button->grab().toImage(); }
    void moveMouse(QPoint inButton)
    {
        // Positions are relative to the button but sent to the window, so points outside the
        // button, negative ones included, are still delivered.
        QTest::mouseMove(m_window.get(), m_button->geometry().topLeft() + inButton);
    }

    // Found once in initTestCase and shared by every test. The plugin stays loaded after its
    // QPluginLoader is destroyed, because the loader's destructor does not unload it.
    QObject *m_factory = nullptr;
    // Owns the window and, through parenting, every button created in it.
    std::unique_ptr<QWidget> m_window;
    QWidget *m_button = nullptr;
};

QWidget *TestTavimo::createButton(QWidget *parent)
{
    QWidget *button = nullptr;
    // DirectConnection runs create at once, so button is filled before the call returns.
    // invokeMethod returns false when the factory has no create method taking a QWidget pointer,
    // and nullptr is then returned.
    const bool made =
        QMetaObject::invokeMethod(m_factory, "create", Qt::DirectConnection,
                                  Q_RETURN_ARG(QWidget *, button), Q_ARG(QWidget *, parent));
    return made ? button : nullptr;
}

void TestTavimo::initTestCase()
{
    // Found the way every host finds it: the plugin of the folder with its identifier.
    const QDir folder(qEnvironmentVariable("KADRUN_PLUGIN_DIR"));
    // Every file in the folder is tried. metaData reads a plugin's IID without creating its
    // instance, and only a matching plugin is instantiated; if several match, the last one wins.
    for (const QString &file : folder.entryList(QDir::Files)) {
        QPluginLoader loader(folder.filePath(file));
        if (loader.metaData().value(u"IID"_s).toString() == u"Korrin.Tavimo"_s)
            m_factory = loader.instance();
    }
    QVERIFY2(m_factory, "no plugin with the identifier Korrin.Tavimo");
}

void TestTavimo::init()
{
    m_window = std::make_unique<QWidget>();
    // The room lets the mouse leave the button on any side once showButton places it at (40, 40).
    m_window->resize(200, 120);
    m_button = createButton(m_window.get());
    QVERIFY(m_button);
    // initProperties, and a load from an empty store, set the caption to this text, as
    // initialisedByTheHost and loadsInOrder expect.
    m_button->setObjectName(u"OK"_s);
}

void TestTavimo::cleanup()
{
    // A test that failed half-way may have left a mouse button down.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QGuiApplication::mouseButtons() & button)
            QTest::mouseRelease(m_window.get(), button, {}, QPoint(1, 1));
    // Destroying the window destroys its buttons too, so m_button is cleared rather than left
    // pointing at a deleted widget.
    m_window.reset();
    m_button = nullptr;
    QCursor::setPos(-500, -500); // the next test starts with the mouse away
}

QWidget *TestTavimo::showButton(QSize size)
{
    // At (40, 40) a 75 x 23 button keeps 40 pixels of window above and to its left, 85 to its
    // right and 57 below.
    m_button->setGeometry(QRect(QPoint(40, 40), size));
    m_window->show();
    m_window->activateWindow();
    // Only a warning, so the checks still run when activation is not reported.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    m_window->setFocus(); // the button shows no focus until a test gives it
    // Starts the mouse 30 pixels above and to the left of the button, so the first move into it
    // begins a new visit.
    moveMouse(QPoint(-30, -30));
    return m_button;
}

// ---- Properties and their persistence

void TestTavimo::newButton()
{
    QCOMPARE(m_button->property("Enabled").toBool(), true);
    QCOMPARE(m_button->property("ForeHover").value<QColor>(), QColor(Qt::black));
    QVERIFY(m_button->property("Picture").value<QPixmap>().isNull());
    const QWidget *pictureBox = m_button->findChild<QWidget *>(u"Img"_s);
    QVERIFY(pictureBox);
    // The picture box starts at x 8, y 8, 33 x 33, the same fallbacks that the geometry properties
    // read below.
    QCOMPARE(pictureBox->geometry(), QRect(8, 8, 33, 33));

    // Never set, the geometry reads its fallback.
    const std::pair<const char *, int> fallbacks[] = {
        {"XPicture", 8}, {"YPicture", 8}, {"WPicture", 33}, {"HPicture", 33}, {"XTexte", 16}};
    for (const auto &[name, fallback] : fallbacks)
        QCOMPARE(m_button->property(name).toInt(), fallback);

    const QCursor cursor = m_button->cursor();
    // A 32 x 32 bitmap cursor with its hot spot at (5, 0). The mask pixel at the hot spot differs
    // from the corner's, so the two are not drawn alike.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(5, 0));
    QCOMPARE(cursor.bitmap().size(), QSize(32, 32));
    QVERIFY(cursor.mask().toImage().pixelIndex(5, 0) != cursor.mask().toImage().pixelIndex(0, 0));
}

void TestTavimo::geometryValues_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QRect>("pictureBox");

    // The default box; refused values leave it, and so does XTexte, which moves the caption, not
    // the picture.
    const QRect unmoved(8, 8, 33, 33);
    // Accepted values may be text or numbers: " -3 " with blanks is taken, and a decimal 16.0
    // gives a height of 16.
    QTest::newRow("numeric text") << QByteArray("XPicture") << QVariant(u"4"_s) << true
                                  << QRect(4, 8, 33, 33);
    QTest::newRow("negative text")
        << QByteArray("YPicture") << QVariant(u" -3 "_s) << true << QRect(8, -3, 33, 33);
    QTest::newRow("number") << QByteArray("WPicture") << QVariant(20) << true
                            << QRect(8, 8, 20, 33);
    QTest::newRow("decimal") << QByteArray("HPicture") << QVariant(16.0) << true
                             << QRect(8, 8, 33, 16);
    QTest::newRow("indent") << QByteArray("XTexte") << QVariant(u"2"_s) << true << unmoved;
    // Refused are letters, empty text, infinity, NaN and an invalid QVariant.
    QTest::newRow("letters") << QByteArray("XPicture") << QVariant(u"abc"_s) << false << unmoved;
    QTest::newRow("empty text") << QByteArray("WPicture") << QVariant(QString()) << false
                                << unmoved;
    QTest::newRow("infinite") << QByteArray("HPicture") << QVariant(u"inf"_s) << false << unmoved;
    QTest::newRow("not a number") << QByteArray("XTexte") << QVariant(u"nan"_s) << false << unmoved;
    QTest::newRow("no value") << QByteArray("YPicture") << QVariant() << false << unmoved;
}

void TestTavimo::geometryValues()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QRect, pictureBox);

    MemoryStore host;
    // Gives the button a host store, so that accepted changes show up in host.changes.
    QVERIFY(
        QMetaObject::invokeMethod(m_button, "initProperties", Q_ARG(TavimoPropertyStore *, &host)));
    const QVariant before = m_button->property(property.constData());
    QSignalSpy messages(m_button, SIGNAL(messageRequested(QString)));
    m_button->setProperty(property.constData(), value);

    if (accepted) {
        QCOMPARE(m_button->property(property.constData()), value); // kept as given, text or number
        QCOMPARE(messages.count(), 0);
        QCOMPARE(host.changes, QStringList{QString::fromLatin1(property)});
    } else {
        // A refused value keeps the old one, sends exactly one French message, and reports nothing
        // to the host.
        QCOMPARE(m_button->property(property.constData()), before);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), u"Veuillez saisir une valeur numérique"_s);
        QVERIFY(host.changes.isEmpty());
    }
    QCOMPARE(m_button->findChild<QWidget *>(u"Img"_s)->geometry(), pictureBox);
}

void TestTavimo::initialisedByTheHost()
{
    QFont hostFont(u"DejaVu Serif"_s, 13);
    m_window->setFont(hostFont);
    // Set before initProperties to show that the call overrides them: the caption returns to the
    // object name, the button is enabled again, and the font comes from the window.
    m_button->setProperty("Caption", u"x"_s);
    m_button->setProperty("Enabled", false);
    MemoryStore host;
    QVERIFY(
        QMetaObject::invokeMethod(m_button, "initProperties", Q_ARG(TavimoPropertyStore *, &host)));
    QCOMPARE(m_button->property("Caption").toString(), u"OK"_s);
    QCOMPARE(m_button->property("Font").value<QFont>(), hostFont);
    QVERIFY(m_button->property("Enabled").toBool());
    QVERIFY(m_button->isEnabled());
}

void TestTavimo::loadsInOrder()
{
    MemoryStore store;
    store.values = {
        {u"Enabled"_s, false},      {u"Caption"_s, u"&Valider"_s},
        {u"ForeColor"_s, 0x0000FF}, // red in the low byte
        {u"XPicture"_s, u"4"_s},    {u"XTexte"_s, 3},
    };
    // The store is asked for every property in a fixed order, even those it lacks.
    QVERIFY(QMetaObject::invokeMethod(m_button, "readProperties",
                                      Q_ARG(TavimoPropertyStore *, &store)));

    const QStringList order{u"Enabled"_s,  u"Font"_s,      u"Caption"_s,  u"Image"_s,
                            u"XPicture"_s, u"YPicture"_s,  u"WPicture"_s, u"HPicture"_s,
                            u"XTexte"_s,   u"ForeColor"_s, u"ForeHover"_s};
    QCOMPARE(store.reads, order);
    QVERIFY(!m_button->isEnabled());
    QCOMPARE(m_button->property("Caption").toString(), u"&Valider"_s);
    QCOMPARE(m_button->property("AccessKey").toString(), u"v"_s);
    QCOMPARE(m_button->property("ForeColor").value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(m_button->property("ForeHover").value<QColor>(),
             QColor(255, 0, 0)); // the ForeColor just read
    // Kept as the stored text, yet applied: the picture box moves to x 4.
    QCOMPARE(m_button->property("XPicture"), QVariant(u"4"_s));
    QCOMPARE(m_button->property("XTexte").toInt(), 3);
    QCOMPARE(m_button->findChild<QWidget *>(u"Img"_s)->geometry(), QRect(4, 8, 33, 33));
    // Loading reports no changes back to the store it reads from.
    QVERIFY(store.changes.isEmpty());

    // An empty store gives the host's values and the store defaults.
    MemoryStore empty;
    // The green palette shows ForeColor falling back to the window's WindowText colour when the
    // store has none.
    m_window->setPalette(QPalette(QColor(0, 128, 0)));
    QVERIFY(QMetaObject::invokeMethod(m_button, "readProperties",
                                      Q_ARG(TavimoPropertyStore *, &empty)));
    QVERIFY(m_button->isEnabled());
    QCOMPARE(m_button->property("Caption").toString(), u"OK"_s);
    QCOMPARE(m_button->property("ForeColor").value<QColor>(),
             m_window->palette().color(QPalette::WindowText));
    QCOMPARE(m_button->property("XTexte").toInt(), 16);
}

void TestTavimo::refusesBadStoredGeometry()
{
    MemoryStore store;
    store.values = {{u"YPicture"_s, u"zz"_s}, {u"WPicture"_s, 40}};
    QSignalSpy messages(m_button, SIGNAL(messageRequested(QString)));
    QVERIFY(QMetaObject::invokeMethod(m_button, "readProperties",
                                      Q_ARG(TavimoPropertyStore *, &store)));
    // One bad value sends one message and keeps YPicture at 8. WPicture 40, from the same load, is
    // still applied to the picture box.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(m_button->property("YPicture").toInt(), 8);
    QCOMPARE(m_button->findChild<QWidget *>(u"Img"_s)->geometry(), QRect(8, 8, 40, 33));
}

void TestTavimo::savesEveryProperty()
{
    QPixmap picture(4, 4);
    picture.fill(Qt::green);
    m_button->setProperty("Caption", u"Sortir"_s);
    m_button->setProperty("ForeColor", QColor(1, 2, 3));
    // Set as Picture and saved under the name Image.
    m_button->setProperty("Picture", picture);
    m_button->setProperty("YPicture", u"-3"_s);

    MemoryStore store;
    QVERIFY(QMetaObject::invokeMethod(m_button, "writeProperties",
                                      Q_ARG(TavimoPropertyStore *, &store)));
    // QMap keys come back sorted, so all eleven names appear alphabetically, whatever the order of
    // writing.
    QCOMPARE(store.writes.keys(),
             QStringList({u"Caption"_s, u"Enabled"_s, u"Font"_s, u"ForeColor"_s, u"ForeHover"_s,
                          u"HPicture"_s, u"Image"_s, u"WPicture"_s, u"XPicture"_s, u"XTexte"_s,
                          u"YPicture"_s}));
    // Each write is a pair of value and default: the caption's default is "OK", the object name.
    QCOMPARE(store.writes[u"Caption"_s], std::make_pair(QVariant(u"Sortir"_s), QVariant(u"OK"_s)));
    QCOMPARE(store.writes[u"Enabled"_s], std::make_pair(QVariant(true), QVariant(true)));
    // The text colour has no default: it is always written.
    QCOMPARE(store.writes[u"ForeColor"_s], std::make_pair(QVariant(QColor(1, 2, 3)), QVariant()));
    QCOMPARE(store.writes[u"ForeHover"_s].second,
             QVariant(m_window->palette().color(QPalette::WindowText)));
    QCOMPARE(store.writes[u"Image"_s].first.value<QPixmap>().toImage(), picture.toImage());
    // YPicture is saved as the text it was given, with its default 8 as a number.
    QCOMPARE(store.writes[u"YPicture"_s], std::make_pair(QVariant(u"-3"_s), QVariant(8)));
    QCOMPARE(store.writes[u"WPicture"_s], std::make_pair(QVariant(33), QVariant(33)));
    QCOMPARE(store.writes[u"XTexte"_s], std::make_pair(QVariant(16), QVariant(16)));

    // What is saved loads back the same.
    QWidget *copy = createButton(m_window.get());
    MemoryStore reload;
    for (auto it = store.writes.cbegin(); it != store.writes.cend(); ++it)
        reload.values[it.key()] = it->first;
    QVERIFY(
        QMetaObject::invokeMethod(copy, "readProperties", Q_ARG(TavimoPropertyStore *, &reload)));
    for (const char *name :
         {"Caption", "Enabled", "Font", "ForeColor", "ForeHover", "YPicture", "XTexte"})
        QCOMPARE(copy->property(name), m_button->property(name));
    QCOMPARE(copy->property("Picture").value<QPixmap>().toImage(), picture.toImage());
}

void TestTavimo::writesAreReported()
{
    MemoryStore host;
    QVERIFY(
        QMetaObject::invokeMethod(m_button, "initProperties", Q_ARG(TavimoPropertyStore *, &host)));
    const std::pair<const char *, QVariant> writes[] = {{"Enabled", false},
                                                        {"Font", QFont()},
                                                        {"Caption", u"a"_s},
                                                        {"ForeColor", QColor(Qt::red)},
                                                        {"ForeHover", QColor(Qt::blue)},
                                                        {"Picture", QPixmap(2, 2)},
                                                        {"XPicture", 1},
                                                        {"YPicture", 2},
                                                        {"WPicture", 3},
                                                        {"HPicture", 4},
                                                        {"XTexte", 5}};
    for (const auto &[name, value] : writes)
        QVERIFY(m_button->setProperty(name, value));
    // Every set property is reported once, in the order set; Picture is reported as Image.
    QCOMPARE(host.changes, QStringList({u"Enabled"_s, u"Font"_s, u"Caption"_s, u"ForeColor"_s,
                                        u"ForeHover"_s, u"Image"_s, u"XPicture"_s, u"YPicture"_s,
                                        u"WPicture"_s, u"HPicture"_s, u"XTexte"_s}));
}

// ---- Keyboard

void TestTavimo::accessKeys_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    // The key is the character after the first single ampersand, lower-cased, while && stands for
    // a literal ampersand and is skipped. For example, "Pile && &face" gives "f", "&&&a" gives "a"
    // and "&a&b" gives "a".
    QTest::newRow("letter after &") << "&Valider"
                                    << "v";
    QTest::newRow("upper case becomes lower") << "Fe&Rmer"
                                              << "r";
    QTest::newRow("accented") << "&Échap"
                              << "é";
    QTest::newRow("no ampersand") << "Valider"
                                  << "";
    // An ampersand with nothing after it gives no key.
    QTest::newRow("one character") << "&"
                                   << "";
    QTest::newRow("ampersand last") << "Oui&"
                                    << "";
    QTest::newRow("escaped pair only") << "Pile && face"
                                       << "";
    QTest::newRow("escaped pair then key") << "Pile && &face"
                                           << "f";
    QTest::newRow("escaped pair then key at once") << "&&&a"
                                                   << "a";
    QTest::newRow("two escaped pairs") << "a && b && c"
                                       << "";
    QTest::newRow("key after the first single only") << "&a&b"
                                                     << "a";
}

void TestTavimo::accessKeys()
{
    QFETCH(QString, caption);
    QFETCH(QString, key);
    m_button->setProperty("Caption", caption);
    QCOMPARE(m_button->property("AccessKey").toString(), key);
}

void TestTavimo::accessKeyClicks()
{
    showButton();
    m_button->setProperty("Caption", u"&Valider"_s);
    Recorder events(m_button);
    // Alt+V, sent to the window rather than the button, clicks the button whose caption holds &V.
    QTest::keyClick(m_window.get(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(events.names().count(u"Click"_s), 1);

    // Another caption, another key.
    m_button->setProperty("Caption", u"&Sortir"_s);
    events.log.clear();
    QTest::keyClick(m_window.get(), Qt::Key_V, Qt::AltModifier);
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::AltModifier);
    // After the caption change, Alt+V no longer clicks and Alt+S does, so the count over both
    // presses is 1.
    QCOMPARE(events.names().count(u"Click"_s), 1);
}

void TestTavimo::enterOrSpaceClicksOnRelease_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QStringList>("events");
    // The click comes on release, after KeyDown and KeyPress and before KeyUp; 13 and 32 are the
    // codes of Enter and Space.
    QTest::newRow("Enter") << Qt::Key_Return
                           << QStringList{u"KeyDown 13 0"_s, u"KeyPress 13"_s, u"Click"_s,
                                          u"KeyUp 13 0"_s};
    QTest::newRow("Space") << Qt::Key_Space
                           << QStringList{u"KeyDown 32 0"_s, u"KeyPress 32"_s, u"Click"_s,
                                          u"KeyUp 32 0"_s};
}

void TestTavimo::enterOrSpaceClicksOnRelease()
{
    QFETCH(Qt::Key, key);
    QFETCH(QStringList, events);
    showButton()->setFocus();
    Recorder recorder(m_button);
    QTest::keyPress(m_button, key);
    // The press alone must not click.
    QVERIFY(!recorder.log.contains(u"Click"_s));
    QTest::keyRelease(m_button, key);
    QCOMPARE(recorder.log, events);
}

void TestTavimo::otherReleaseDoesNotClick()
{
    showButton()->setFocus();
    Recorder recorder(m_button);
    QTest::keyPress(m_button, Qt::Key_Space);
    QTest::keyPress(m_button, Qt::Key_A);
    QTest::keyRelease(m_button, Qt::Key_Space);  // the last key down was A
    QTest::keyRelease(m_button, Qt::Key_Return); // never pressed here
    // Neither release clicks: Space was not the last key down, and Enter was never pressed. Both
    // still send KeyUp.
    QCOMPARE(recorder.log, QStringList({u"KeyDown 32 0"_s, u"KeyPress 32"_s, u"KeyDown 65 0"_s,
                                        u"KeyPress 97"_s, u"KeyUp 32 0"_s, u"KeyUp 13 0"_s}));
}

void TestTavimo::arrowKeysMoveFocus_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("focused");
    // From the middle of three buttons in creation order, Right and Left focus the next one, while
    // Down and Up focus the previous one.
    QTest::newRow("right: next") << Qt::Key_Right << 2;
    QTest::newRow("left: next") << Qt::Key_Left << 2;
    QTest::newRow("down: previous") << Qt::Key_Down << 0;
    QTest::newRow("up: previous") << Qt::Key_Up << 0;
}

void TestTavimo::arrowKeysMoveFocus()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, focused);
    // Creation order under one parent sets the focus chain that the arrow keys follow.
    QWidget *buttons[] = {m_button, createButton(m_window.get()), createButton(m_window.get())};
    showButton();
    buttons[1]->setFocus();
    Recorder recorder(buttons[1]);
    QTest::keyClick(buttons[1], key);
    QCOMPARE(QApplication::focusWidget(), buttons[focused]);
    // The arrow key still reaches the host, as KeyDown first.
    QCOMPARE(recorder.names().value(0), u"KeyDown"_s);
}

// ---- Mouse

void TestTavimo::leftClick()
{
    showButton();
    Recorder recorder(m_button);
    // Button 1 is left and shift 1 is Shift; Click follows MouseUp.
    QTest::mouseClick(m_button, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 10));
    QCOMPARE(recorder.log,
             QStringList({u"MouseDown 1 1 20 10"_s, u"MouseUp 1 1 20 10"_s, u"Click"_s}));

    // Released off the button: no click.
    recorder.log.clear();
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(20, 10));
    // x 90 lies past the 75-pixel-wide button, so the release is off it.
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(90, 10));
    QVERIFY(!recorder.log.contains(u"Click"_s));
}

void TestTavimo::rightPressNeitherPressesNorClicks()
{
    showButton()->setFocus(); // as a click would give it
    const QImage before = face();
    Recorder recorder(m_button);
    QTest::mousePress(m_button, Qt::RightButton, {}, QPoint(20, 10));
    // A right press leaves the face as it was and, by the log below, sends no Click; button 2 is
    // right.
    QCOMPARE(face(), before);
    QTest::mouseRelease(m_button, Qt::RightButton, {}, QPoint(20, 10));
    QCOMPARE(recorder.log, QStringList({u"MouseDown 2 0 20 10"_s, u"MouseUp 2 0 20 10"_s}));
}

void TestTavimo::doubleClickClicksOnce()
{
    showButton();
    Recorder recorder(m_button);
    QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(20, 10));
    // mouseDClick sends a double-click event with no release after it. The button takes it as a
    // press, as its pressed look and the explicit release below show.
    QTest::mouseDClick(m_button, Qt::LeftButton, {}, QPoint(20, 10));
    // The second press looks pressed.
    const QString difference = differenceFromReference(face(), u"pressed"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(20, 10));
    // The second press is logged at 0, 0, and only the first press and release pair clicks.
    QCOMPARE(recorder.log,
             QStringList({u"MouseDown 1 0 20 10"_s, u"MouseUp 1 0 20 10"_s, u"Click"_s,
                          u"MouseDown 1 0 0 0"_s, u"MouseUp 1 0 20 10"_s}));
}

void TestTavimo::hoverOncePerVisit()
{
    showButton();
    Recorder recorder(m_button);
    moveMouse(QPoint(10, 10));
    moveMouse(QPoint(11, 10));
    moveMouse(QPoint(12, 10)); // further moves inside are quiet
    moveMouse(QPoint(13, 11));
    // Entering gives MouseOver and then only the first two moves inside, at (10, 10) and (11, 10).
    QCOMPARE(recorder.log,
             QStringList({u"MouseOver"_s, u"MouseMove 0 0 10 10"_s, u"MouseMove 0 0 11 10"_s}));
    moveMouse(QPoint(-10, 10));
    // One MouseOut on leaving; the second move outside is quiet.
    moveMouse(QPoint(-12, 10));
    QCOMPARE(recorder.names(),
             QStringList({u"MouseOver"_s, u"MouseMove"_s, u"MouseMove"_s, u"MouseOut"_s}));

    recorder.log.clear();
    moveMouse(QPoint(30, 5));
    // A new visit gives MouseOver again; x 80 is outside the 75-pixel-wide button.
    moveMouse(QPoint(80, 5));
    QCOMPARE(recorder.names(), QStringList({u"MouseOver"_s, u"MouseMove"_s, u"MouseOut"_s}));
}

// Pressed on the button, dragged off and back, released on it: the next visit hovers again.
void TestTavimo::dragOutAndBackLeavesHoverWorking()
{
    showButton();
    Recorder recorder(m_button);
    moveMouse(QPoint(10, 10));
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    // Leaving while pressed still reports MouseOut.
    QTest::mouseMove(m_button, QPoint(-20, 10));
    QCOMPARE(recorder.names().value(recorder.log.size() - 1), u"MouseOut"_s);
    // At rest, with the focus the press gave; pressed again when back.
    QString difference = differenceFromReference(face(), u"focus"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QTest::mouseMove(m_button, QPoint(12, 10));
    difference = differenceFromReference(face(), u"pressed"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(12, 10));
    // Released back on the button, the press ends in a click.
    QCOMPARE(recorder.names().value(recorder.log.size() - 1), u"Click"_s);

    recorder.log.clear();
    moveMouse(QPoint(-20, 10));
    moveMouse(QPoint(20, 10));
    // Hover tracking recovers after the drag: the next entry reports MouseOver first.
    QCOMPARE(recorder.names().value(0), u"MouseOver"_s);
}

// ---- Looks (a 75 x 23 button, empty caption, no picture)

void TestTavimo::restLook()
{
    showButton();
    const QImage image = face();
    const QString difference = differenceFromReference(image, u"rest"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The corner pixels lie outside the button.
    const QRegion mask = m_button->mask();
    for (const QPoint outside : {QPoint(0, 0), QPoint(74, 0), QPoint(0, 22), QPoint(74, 22)})
        QVERIFY(!mask.contains(outside));
    for (const QPoint inside : {QPoint(1, 0), QPoint(0, 1), QPoint(73, 22), QPoint(37, 11)})
        QVERIFY(mask.contains(inside));
}

void TestTavimo::hoverLook()
{
    showButton();
    const QImage rest = face();
    moveMouse(QPoint(30, 10));
    const QString difference = differenceFromReference(face(), u"hover"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    moveMouse(QPoint(-20, 10));
    // Once the mouse leaves, the face is the same as it was before the hover.
    QCOMPARE(face(), rest);
}

void TestTavimo::focusLook()
{
    showButton()->setFocus();
    QVERIFY(m_button->hasFocus());
    const QString difference = differenceFromReference(face(), u"focus"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTavimo::hoverWinsOverFocus()
{
    showButton()->setFocus();
    moveMouse(QPoint(30, 10));
    const QString difference = differenceFromReference(face(), u"hover"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTavimo::pressedLook()
{
    showButton()->setFocus();
    moveMouse(QPoint(30, 10));
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(30, 10));
    QString difference = differenceFromReference(face(), u"pressed"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(30, 10));
    difference = differenceFromReference(face(), u"hover"_s); // hovered again
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTavimo::disabledLook()
{
    showButton()->setFocus();
    moveMouse(QPoint(30, 10));
    m_button->setProperty("Enabled", false);
    const QString difference = differenceFromReference(face(), u"disabled"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTavimo::captionColours()
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(16);
    font.setBold(true);
    m_button->setProperty("Font", font);
    m_button->setProperty("Caption", u"HHH"_s);
    // XTexte 0 removes the 16-blank indent so that the caption fits the 120-pixel width.
    m_button->setProperty("XTexte", 0);
    m_button->setProperty("ForeColor", QColor(0, 0, 255));
    m_button->setProperty("ForeHover", QColor(255, 0, 0));
    showButton(QSize(120, 30));

    QImage image = face();
    // At rest the caption uses ForeColor: more than 20 blue pixels and no red.
    QVERIFY(countInk(image, Blue) > 20);
    QCOMPARE(countInk(image, Red), 0);

    moveMouse(QPoint(60, 15));
    image = face();
    // Hovered, it switches wholly to ForeHover.
    QVERIFY(countInk(image, Red) > 20);
    QCOMPARE(countInk(image, Blue), 0);

    m_button->setProperty("Enabled", false);
    image = face();
    QCOMPARE(countInk(image, Red), 0);
    QCOMPARE(countInk(image, Blue), 0);
    // Disabled, the caption uses neither colour but the exact grey (161, 161, 146), matched on all
    // three channels.
    int grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            grey += rgbAt(image, x, y) == Rgb(161, 161, 146);
    QVERIFY(grey > 20);
}

// The caption: indented by XTexte blanks, wrapped to the width and centred as a block,
// its access key underlined.
void TestTavimo::captionLayout()
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(14);
    m_button->setProperty("Font", font);
    m_button->setProperty("ForeColor", QColor(0, 0, 255));
    m_button->setProperty("XTexte", 0);
    m_button->setProperty("Caption", u"HHH"_s);
    showButton(QSize(90, 60));
    const QRect oneLine = inkBox(face(), Blue);
    QVERIFY(!oneLine.isEmpty());
    // The single line is centred vertically, within 2 pixels of the 60-pixel height's middle.
    QVERIFY(qAbs(oneLine.center().y() - 30) <= 2);

    m_button->setProperty("XTexte", 6);
    // The indent is the width of XTexte spaces in the caption's own font, and is expected within
    // one pixel.
    const qreal blanks = QFontMetricsF(font).horizontalAdvance(QString(6, u' '));
    QVERIFY(qAbs(inkBox(face(), Blue).left() - (oneLine.left() + blanks)) <= 1);

    m_button->setProperty("XTexte", 0);
    m_button->setProperty("Caption", u"HHH HHH HHH"_s);
    const QRect wrapped = inkBox(face(), Blue);
    // Wrapped, the ink is taller than two single lines and narrower than the button.
    QVERIFY(wrapped.height() > 2 * oneLine.height());
    QVERIFY(wrapped.width() < 90);
    QVERIFY(qAbs(wrapped.center().y() - 30) <= 3);

    m_button->setProperty("Caption", u"&HHH"_s);
    const QRect underlined = inkBox(face(), Blue);
    // The access mark adds ink only below the letters, as its underline: the top stays and the
    // bottom drops.
    QCOMPARE(underlined.top(), oneLine.top());
    QVERIFY(underlined.bottom() > oneLine.bottom());
}

// At the scale factor in force (a second test entry runs with 2): each pixel of the face
// becomes a block of one colour, none blurred.
void TestTavimo::highDensityIsCrisp()
{
    showButton();
    // QT_SCALE_FACTOR is read as a whole number; when it is unset the scale is 1.
    const int scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                          ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR")
                          : 1;
    QCOMPARE(m_button->devicePixelRatioF(), qreal(scale)); // the factor applies
    // The face is compared with the scale-1 reference, each reference pixel expected as a scale x
    // scale block of one colour.
    const QString difference = differenceFromReference(face(), u"rest"_s, scale);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// ---- Accessibility tools

void TestTavimo::accessibleName_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    // The name drops access marks and the indent: a single & is removed, && becomes one &, and
    // leading blanks are trimmed.
    QTest::newRow("access key") << u"&Valider"_s << u"Valider"_s;
    QTest::newRow("key inside") << u"Pa&sser"_s << u"Passer"_s;
    QTest::newRow("escaped ampersand") << u"Prix && remise"_s << u"Prix & remise"_s;
    QTest::newRow("escaped then key") << u"A && &B"_s << u"A & B"_s;
    QTest::newRow("trailing mark") << u"OK&"_s << u"OK"_s;
    QTest::newRow("indent blanks") << u"  Sortir"_s << u"Sortir"_s;
}

void TestTavimo::accessibleName()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    m_button->setProperty("Caption", caption);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(m_button);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), name);
}

void TestTavimo::accessibleButton()
{
    showButton();
    m_button->setProperty("Caption", u"&Valider"_s);
    m_button->setToolTip(u"Enregistre la vente"_s);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(m_button);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), u"Valider"_s);
    QCOMPARE(face->text(QAccessible::Description), u"Enregistre la vente"_s);
    // The accelerator is Alt plus the access key, in the platform's own text.
    QCOMPARE(face->text(QAccessible::Accelerator),
             QKeySequence(Qt::AltModifier | Qt::Key_V).toString(QKeySequence::NativeText));
    // It is a child of its window for the tools, as any widget.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
    QVERIFY(window->indexOfChild(face) >= 0);
    QCOMPARE(face->parent(), window);
    // Its picture is part of it, not a child of its own.
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    m_button->setProperty("Picture", picture);
    // childCount stays 0 even though the button holds the Img child widget.
    QCOMPARE(face->childCount(), 0);

    QVERIFY(face->state().focusable);
    QVERIFY(!face->state().focused);
    m_button->setFocus();
    QVERIFY(face->state().focused);
    QVERIFY(!face->state().disabled);
    QAccessibleActionInterface *actions = face->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action is bound to the same key sequence as the accelerator.
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{face->text(QAccessible::Accelerator)});

    m_button->setProperty("Enabled", false);
    QVERIFY(face->state().disabled);
    // Disabled, the button no longer offers the press action.
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

void TestTavimo::accessiblePress()
{
    showButton();
    Recorder events(m_button);
    QAccessibleActionInterface *actions =
        QAccessible::queryAccessibleInterface(m_button)->actionInterface();
    // The press action emits Click alone, with no mouse or key events.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(events.names(), QStringList{u"Click"_s});

    // After a right press (which never clicks) the press action still clicks.
    QTest::mousePress(m_button, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(m_button, Qt::RightButton, {}, QPoint(5, 5));
    events.log.clear();
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(events.names(), QStringList{u"Click"_s});

    // A disabled button does nothing, whatever a tool asks.
    m_button->setProperty("Enabled", false);
    events.log.clear();
    // Disabled, a press action request emits nothing.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(events.log.isEmpty());
}

QTEST_MAIN(TestTavimo)
#include "tst_tavimo.moc"
