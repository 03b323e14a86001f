// Every window at its smallest size, at the desktop's font and at a much larger one: each
// control shown lies inside its parent and has at least the room its content needs.
// everyWindowFitsTheScreen runs on small screens of its own (tests/mainwindow/CMakeLists.txt):
// each window opens inside the screen, with every button within reach.

#include "tst_frmmain_fixture.h"

#include "CommandMenus.h"
#include "FrmAP.h"
#include "FrmClients.h"
#include "FrmCompose.h"
#include "FrmEtiquette.h"
#include "FrmLangue.h"
#include "FrmLicence.h"
#include "FrmMailSettings.h"
#include "FrmMotDePasse.h"
#include "FrmPB.h"
#include "FrmProduits.h"
#include "FrmQuestion.h"
#include "FrmRecherche.h"
#include "FrmSending.h"
#include "FrmStats.h"
#include "FrmVente.h"
#include "FrmWorking.h"
#include "KadrunPaths.h"
#include "LocalMailbox.h"
#include "MailFixtures.h"
#include "OrderImport.h"
#include "OrderMailParser.h"
#include "OutgoingMail.h"
#include "PhraseFile.h"
#include "ReviewCandidate.h"
#include "SecretStore.h"
#include "cBugList.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
struct NoMenus : CommandMenus
{
    void setCommandEnabled(const QString &, bool) override {}
    void popup(const QString &, const QPoint &) override {}
};

// Inside these the content is the control's own business: what a list or a scroll area
// holds scrolls, a combo box or spin box lays out its own editor, the button control draws
// its own picture.
// What a window too large for its screen shows in a scroll area: its own controls.
const QWidget *scrolledContent(const QWidget *window)
{
    const auto *scroll = window->findChild<const QScrollArea *>(u"ScreenFitScroll"_s);
    return scroll ? scroll->widget() : nullptr;
}

bool insideCompositeControl(const QWidget *widget, const QWidget *window)
{
    const QWidget *scrolled = scrolledContent(window);
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (up == scrolled)
            return false;
        else if (qobject_cast<const QAbstractScrollArea *>(up) ||
                 qobject_cast<const QComboBox *>(up) ||
                 qobject_cast<const QAbstractSpinBox *>(up) || up->inherits("Tavimo"))
            return true;
    return false;
}

// The room a control needs: its minimum size hint, or the minimum set on it when larger;
// none along a direction where it is meant to give way (Ignored), none for a picture drawn
// to the label's size.
QSize neededSize(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        if (label->hasScaledContents())
            return {};
    QSize needed = widget->minimumSizeHint().expandedTo(widget->minimumSize());
    const QSizePolicy policy = widget->sizePolicy();
    if (policy.horizontalPolicy() == QSizePolicy::Ignored)
        needed.setWidth(0);
    if (policy.verticalPolicy() == QSizePolicy::Ignored)
        needed.setHeight(0);
    return needed;
}

// One line per control cut or squeezed.
QStringList cutControls(const QWidget *window)
{
    QStringList cut;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window) ||
            insideCompositeControl(widget, window))
            continue;
        const QString name =
            QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
        const QRect inParent = widget->parentWidget()->rect();
        if (!inParent.contains(widget->geometry()))
            cut << u"%1 at (%2,%3 %4x%5) outside its parent (%6x%7)"_s.arg(name)
                       .arg(widget->x())
                       .arg(widget->y())
                       .arg(widget->width())
                       .arg(widget->height())
                       .arg(inParent.width())
                       .arg(inParent.height());
        const QSize needed = neededSize(widget);
        if (widget->width() < needed.width() || widget->height() < needed.height())
            cut << u"%1 is %2x%3, needs %4x%5"_s.arg(name)
                       .arg(widget->width())
                       .arg(widget->height())
                       .arg(needed.width())
                       .arg(needed.height());
    }
    return cut;
}
} // namespace

class TestWindowSizes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void smallestSizeCutsNothing_data();
    void smallestSizeCutsNothing();
    void everyWindowFitsTheScreen_data();
    void everyWindowFitsTheScreen();

private:
    QWidget *open(const QString &window);

    QFont m_desktopFont;
    std::unique_ptr<MainWindowFixture> m_f;
    NoMenus m_menus;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<OrderImport> m_import; // the review window's import: it outlives the window
    std::unique_ptr<QWidget> m_window;
};

void TestWindowSizes::init()
{
    m_desktopFont = QApplication::font();
    m_f = std::make_unique<MainWindowFixture>();
    // The French phrase file, as the program loads it.
    QVERIFY(PhraseFile::LoadPhraseFile(
        QString::fromUtf8(KADRUN_SOURCE_DATA_DIR "/Langues/Francais.lng"), m_f->ctx.phrases));
    m_secrets = std::make_unique<SecretStore>(u"Kadrun-test-window-sizes"_s);
    m_f->addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20030101"_s, u"2"_s, u"Durand"_s}});
}

void TestWindowSizes::cleanup()
{
    m_window.reset();
    m_f.reset();
    QApplication::setFont(m_desktopFont);
}

QWidget *TestWindowSizes::open(const QString &window)
{
    MainWindowFixture &f = *m_f;
    f.settings->storeText(Settings::WindowState, u"0"_s); // not maximised
    FrmMain &main = f.open();
    SalesDatabase &db = *f.database;
    if (window == u"FrmMain"_s)
        return &main;
    if (window == u"FrmAP"_s) {
        m_window = std::make_unique<FrmAP>(f.ctx);
    } else if (window == u"FrmQuestion"_s) {
        auto question = std::make_unique<FrmQuestion>(f.ctx);
        question->setMessage(u"Voulez-vous quitter ?"_s);
        question->PrepareQuestion(QuestionMode::Question);
        m_window = std::move(question);
    } else if (window == u"FrmRecherche"_s) {
        m_window = std::make_unique<FrmRecherche>(f.ctx, *f.settings, main.salesList());
    } else if (window == u"FrmMailSettings"_s) {
        m_window = std::make_unique<FrmMailSettings>(f.ctx, *f.settings);
    } else if (window == u"FrmWorking"_s) {
        const std::optional<ParsedOrder> order =
            OrderMailParser::recognize(QString::fromUtf8(mailFixture(u"notification-fr.eml"_s)));
        if (!order)
            qWarning("notification not recognised");
        m_import = std::make_unique<OrderImport>(db, f.ctx.phrases, nullptr);
        m_window = std::make_unique<FrmWorking>(f.ctx, *f.settings, db, *m_import,
                                                reviewCandidate(order), QString());
    } else if (window == u"FrmPB"_s) {
        m_window = std::make_unique<FrmPB>(f.ctx, *f.settings, db,
                                           std::make_unique<LocalMailbox>(f.home), &main);
    } else if (window == u"FrmVente"_s) {
        m_window = std::make_unique<FrmVente>(f.ctx, *f.settings, db);
    } else if (window == u"FrmClients"_s) {
        auto clients = std::make_unique<FrmClients>(f.ctx, *f.settings, db, &m_menus);
        clients->load();
        m_window = std::move(clients);
    } else if (window == u"FrmLicence"_s) {
        m_window = std::make_unique<FrmLicence>(f.ctx, *f.settings, QStringList(u"R-1"_s),
                                                u"Dupont Anne"_s, u"Kado"_s);
    } else if (window == u"FrmCompose"_s) {
        OutgoingMail mail;
        mail.recipientName = u"Anne Dupont"_s;
        mail.recipientAddress = u"dupont@example.org"_s;
        mail.subject = u"Votre licence"_s;
        mail.attachmentPath = f.home + u"/licence.txt"_s;
        m_window = std::make_unique<FrmCompose>(f.ctx, mail);
    } else if (window == u"FrmSending"_s) {
        m_window = std::make_unique<FrmSending>(f.ctx, u"dupont@example.org"_s);
    } else if (window == u"FrmProduits"_s) {
        auto products = std::make_unique<FrmProduits>(f.ctx, *f.settings, db);
        products->load();
        m_window = std::move(products);
    } else if (window == u"FrmMotDePasse"_s) {
        m_window = std::make_unique<FrmMotDePasse>(f.ctx, db, *m_secrets, *f.settings);
    } else if (window == u"FrmEtiquette"_s) {
        m_window =
            std::make_unique<FrmEtiquette>(f.ctx, *f.settings, db, FrmEtiquette::Mode::OneAddress);
    } else if (window == u"FrmStats"_s) {
        m_window = std::make_unique<FrmStats>(f.ctx, *f.settings, db, u"2026"_s);
    } else if (window == u"FrmLangue"_s) {
        m_window = std::make_unique<FrmLangue>(f.ctx, *f.settings, f.home);
    }
    return m_window.get();
}

namespace {
const char *const EveryWindow[] = {
    "FrmMain",     "FrmAP",         "FrmQuestion",  "FrmRecherche", "FrmMailSettings", "FrmWorking",
    "FrmPB",       "FrmVente",      "FrmClients",   "FrmLicence",   "FrmCompose",      "FrmSending",
    "FrmProduits", "FrmMotDePasse", "FrmEtiquette", "FrmStats",     "FrmLangue"};
} // namespace

void TestWindowSizes::smallestSizeCutsNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<qreal>("fontScale");
    for (const char *window : EveryWindow) {
        QTest::addRow("%s, desktop font", window) << QString::fromLatin1(window) << 1.0;
        QTest::addRow("%s, font x1.8", window) << QString::fromLatin1(window) << 1.8;
    }
}

void TestWindowSizes::smallestSizeCutsNothing()
{
    QFETCH(QString, window);
    QFETCH(qreal, fontScale);
    QFont font = m_desktopFont;
    font.setPointSizeF(m_desktopFont.pointSizeF() * fontScale);
    QApplication::setFont(font);

    QWidget *shown = open(window);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QTest::qWait(20); // the minimum follows the window's first layout
    shown->resize(1, 1);
    QTest::qWait(20);
    shown->resize(1, 1);
    QTest::qWait(20);
    QCOMPARE(shown->size(), shown->minimumSize());
    const QStringList cut = cutControls(shown);
    // tests/screenshots/smallest.sh keeps a picture of each window at that size.
    const QString pictures = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (!pictures.isEmpty())
        QVERIFY(shown->grab().save(u"%1/smallest-%2-%3.png"_s.arg(
            pictures, window, fontScale > 1 ? u"large"_s : u"normal"_s)));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n"_s)));
}

void TestWindowSizes::everyWindowFitsTheScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : EveryWindow)
        QTest::newRow(window) << QString::fromLatin1(window);
}

// The screen's size and the font's DPI are the test run's (on-small-screen.sh).
void TestWindowSizes::everyWindowFitsTheScreen()
{
    QFETCH(QString, window);
    // The windows that reopen where they were left are left at (100, 100) pixels: 1500 twips
    // whatever the font's DPI.
    for (const auto &[left, top] : {std::pair(&Settings::SaleWindowLeft, &Settings::SaleWindowTop),
                                    std::pair(&Settings::QuestionLeft, &Settings::QuestionTop),
                                    std::pair(&Settings::ChartLeft, &Settings::ChartTop)}) {
        m_f->settings->storeText(*left, u"1500"_s);
        m_f->settings->storeText(*top, u"1500"_s);
    }
    QWidget *shown = open(window);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QRect area = shown->screen()->availableGeometry();
    // The window's minimum follows its first layout, and the window follows its minimum.
    QTRY_VERIFY2(area.contains(shown->frameGeometry()),
                 qPrintable(u"%1 at (%2,%3 %4x%5) on a screen of %6x%7"_s.arg(window)
                                .arg(shown->x())
                                .arg(shown->y())
                                .arg(shown->width())
                                .arg(shown->height())
                                .arg(area.width())
                                .arg(area.height())));
    QVERIFY(shown->minimumWidth() <= area.width() && shown->minimumHeight() <= area.height());
    static const QStringList keepTheirPlace = {u"FrmStats"_s, u"FrmWorking"_s, u"FrmVente"_s,
                                               u"FrmQuestion"_s};
    const bool roomAtStoredPlace =
        shown->width() <= area.right() + 1 - 100 && shown->height() <= area.bottom() + 1 - 100;
    if (keepTheirPlace.contains(window) && roomAtStoredPlace)
        QCOMPARE(shown->pos(), QPoint(100, 100));

    // Every button can be reached: shown whole in the window, or in the part that scrolls.
    const QRect inWindow = shown->rect();
    const QWidget *scrolled = scrolledContent(shown);
    for (const QWidget *button : shown->findChildren<QWidget *>()) {
        if (!(qobject_cast<const QAbstractButton *>(button) || button->inherits("Tavimo")) ||
            !button->isVisibleTo(shown) || insideCompositeControl(button, shown) ||
            (scrolled && scrolled->isAncestorOf(button)))
            continue;
        const QRect place(button->mapTo(shown, QPoint(0, 0)), button->size());
        QVERIFY2(inWindow.contains(place),
                 qPrintable(u"%1 %2 at (%3,%4) outside the window (%5x%6)"_s.arg(window)
                                .arg(button->objectName())
                                .arg(place.x())
                                .arg(place.y())
                                .arg(inWindow.width())
                                .arg(inWindow.height())));
    }
    // tests/screenshots keeps a picture of each window on the small screens.
    const QString pictures = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (!pictures.isEmpty())
        QVERIFY(shown->grab().save(u"%1/onscreen-%2-%3x%4-%5dpi.png"_s.arg(
            pictures, window, QString::number(area.width()), QString::number(area.height()),
            qEnvironmentVariable("QT_FONT_DPI"))));
}

QTEST_MAIN(TestWindowSizes)
#include "tst_windowsizes.moc"
