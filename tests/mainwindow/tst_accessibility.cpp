#include "tst_frmmain_fixture.h"

#include "AccessibleTree.h"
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
#include "FrmStats.h"
#include "FrmVente.h"
#include "FrmWorking.h"
#include "KadrunPaths.h"
#include "LocalMailbox.h"
#include "OrderImport.h"
#include "OutgoingMail.h"
#include "PhraseFile.h"
#include "ReviewCandidate.h"
#include "SalesGridModel.h"
#include "SecretStore.h"
#include "cBugList.h"

#include <QAccessibleTableInterface>
#include <QTreeView>

using namespace Qt::StringLiterals;

// Every window as a screen reader finds it: each button and each input has a name, each
// button can be pressed, and pressing it through the tool runs its command.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void gridGroupRowsAreNamed();
    void pressRunsTheCommand_data();
    void pressRunsTheCommand();
    void reviewWindowOnTheBus();

private:
    struct NoMenus : CommandMenus
    {
        void setCommandEnabled(const QString &, bool) override {}
        void popup(const QString &, const QPoint &) override {}
    };

    // The window of that class over the fixture's folder, shown.
    QWidget *open(const QString &window);

    std::unique_ptr<MainWindowFixture> m_f;
    NoMenus m_menus;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<OrderImport> m_import; // the review window's import: it outlives the window
    std::unique_ptr<QWidget> m_window;
};

void TestAccessibility::init()
{
    m_f = std::make_unique<MainWindowFixture>();
    // The French phrase file, as the program loads it: it holds the fields' captions.
    QVERIFY(PhraseFile::LoadPhraseFile(
        QString::fromUtf8(KADRUN_SOURCE_DATA_DIR "/Langues/Francais.lng"), m_f->ctx.phrases));
    m_secrets = std::make_unique<SecretStore>(u"Kadrun-test-accessibility"_s);
}

void TestAccessibility::cleanup()
{
    m_window.reset();
    m_f.reset();
}

QWidget *TestAccessibility::open(const QString &window)
{
    MainWindowFixture &f = *m_f;
    FrmMain &main = f.open();
    SalesDatabase &db = *f.database;
    QWidget *shown = nullptr;
    if (window == u"FrmMain"_s) {
        shown = &main;
    } else {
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
            m_import = std::make_unique<OrderImport>(db, f.ctx.phrases, nullptr);
            m_window = std::make_unique<FrmWorking>(f.ctx, *f.settings, db, *m_import,
                                                    reviewCandidate(), QString());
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
            mail.recipientAddress = u"dupont@example.org"_s;
            mail.subject = u"Votre licence"_s;
            m_window = std::make_unique<FrmCompose>(f.ctx, mail);
        } else if (window == u"FrmProduits"_s) {
            auto products = std::make_unique<FrmProduits>(f.ctx, *f.settings, db);
            products->load();
            m_window = std::move(products);
        } else if (window == u"FrmMotDePasse"_s) {
            m_window = std::make_unique<FrmMotDePasse>(f.ctx, db, *m_secrets, *f.settings);
        } else if (window == u"FrmEtiquette"_s) {
            m_window = std::make_unique<FrmEtiquette>(f.ctx, *f.settings, db);
        } else if (window == u"FrmStats"_s) {
            m_window = std::make_unique<FrmStats>(f.ctx, *f.settings, db, u"2026"_s);
        } else if (window == u"FrmLangue"_s) {
            m_window = std::make_unique<FrmLangue>(f.ctx, *f.settings, f.home);
        }
        shown = m_window.get();
    }
    if (!shown)
        return nullptr;
    shown->show();
    if (!QTest::qWaitForWindowExposed(shown))
        qWarning("window not exposed");
    return shown;
}

void TestAccessibility::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window :
         {"FrmMain", "FrmAP", "FrmQuestion", "FrmRecherche", "FrmMailSettings", "FrmWorking",
          "FrmPB", "FrmVente", "FrmClients", "FrmLicence", "FrmCompose", "FrmProduits",
          "FrmMotDePasse", "FrmEtiquette", "FrmStats", "FrmLangue"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void TestAccessibility::everyControlIsNamed()
{
    QFETCH(QString, window);
    QWidget *shown = open(window);
    QVERIFY(shown);
    const QList<AccessibleControl> controls = AccessibleTree::controls(shown);
    // The window's own buttons are among them, as push buttons.
    for (QWidget *child : shown->findChildren<QWidget *>())
        if (qstrcmp(child->metaObject()->className(), "Tavimo") == 0)
            QCOMPARE(QAccessible::queryAccessibleInterface(child)->role(), QAccessible::Button);
    const QStringList problems = AccessibleTree::problems(controls);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
}

// The grid reads as the list of sales, and each group row as the caption it shows across
// the row ("Type de Produit : Logiciel (2)"), not as the blank cells under it.
void TestAccessibility::gridGroupRowsAreNamed()
{
    m_f->addSales({{u"20260105"_s, u"1"_s, u"Dupont"_s}, {u"20260212"_s, u"0"_s, u"Martin"_s}});
    auto *main = qobject_cast<FrmMain *>(open(u"FrmMain"_s));
    QVERIFY(main);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(main->grid());
    QCOMPARE(grid->text(QAccessible::Name), m_f->ctx.phrases.newLabel(Labels::SalesListName));
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);

    // Rows as shown: the type's group, the product's group inside it, then its two sales.
    QTreeView *view = main->grid();
    const QModelIndex typeGroup = view->model()->index(0, 0);
    const QModelIndex productGroup = view->indexBelow(typeGroup);
    const QModelIndex sale = view->indexBelow(productGroup);
    QCOMPARE(typeGroup.data(SalesGridModel::GroupLevelRole).toInt(), 1);
    QCOMPARE(productGroup.data(SalesGridModel::GroupLevelRole).toInt(), 2);
    QVERIFY(!sale.data(SalesGridModel::IsGroupRole).toBool());
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), u"Type de Produit : Logiciel (2)"_s);
    QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name),
             productGroup.data(SalesGridModel::GroupCaptionRole).toString());
    QVERIFY(table->cellAt(1, 0)->text(QAccessible::Name).contains(u"Kado"_s));
    // A sale's cells read as they show.
    QCOMPARE(table->cellAt(2, 0)->text(QAccessible::Name), sale.data().toString());
    QVERIFY(sale.data().toString().startsWith(u"R-"_s));
}

void TestAccessibility::pressRunsTheCommand_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("question, yes") << u"FrmQuestion"_s << u"Oui"_s;
    QTest::newRow("question, no") << u"FrmQuestion"_s << u"Non"_s;
    QTest::newRow("review, skip") << u"FrmWorking"_s << u"Passer"_s;
    QTest::newRow("compose, cancel") << u"FrmCompose"_s << u"Annuler"_s;
    QTest::newRow("chart, quit") << u"FrmStats"_s << u"Quitter"_s;
}

// The window's own button, as the plugin makes it, pressed through the tool's action: the
// window does what the button's click does (these buttons close it; the question keeps a
// yes).
void TestAccessibility::pressRunsTheCommand()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QWidget *shown = open(window);
    QVERIFY(shown);
    QAccessibleInterface *face = AccessibleTree::button(shown, button);
    QVERIFY2(face, qPrintable(u"no button named "_s + button));
    QCOMPARE(face->object()->metaObject()->className(), "Tavimo");
    QVERIFY(AccessibleTree::press(shown, button));
    QTRY_VERIFY(!shown->isVisible());
    if (auto *question = qobject_cast<FrmQuestion *>(shown))
        QCOMPARE(question->answer(), button == u"Oui"_s ? QuestionCode::Yes : QuestionCode::No);
}

// Run by on-accessibility-bus.sh, whose checker reads this window on the desktop's
// accessibility bus and presses "Sortir" there: the window ends the mailbox reading.
void TestAccessibility::reviewWindowOnTheBus()
{
    if (!qEnvironmentVariableIsSet("KADRUN_ACCESSIBILITY_BUS"))
        QSKIP("run on the accessibility bus by on-accessibility-bus.sh");
    auto *review = qobject_cast<FrmWorking *>(open(u"FrmWorking"_s));
    QVERIFY(review);
    review->showAbandon(true);
    QVERIFY(!review->stopRequested());
    QTRY_VERIFY_WITH_TIMEOUT(!review->isVisible(), 90000);
    QVERIFY(review->stopRequested());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
