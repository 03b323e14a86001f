// Values from outside shown as text, never as markup: every display that shows a value from
// a mail, the database, a phrase file or a setting is fed one holding <img src=PIPE>, PIPE a
// named pipe. Qt would open what the tag names (and block for ever on a pipe) if it took the
// text for HTML; a watchdog sees whether anything opened the pipe, and frees it if so.

#include "CProduits.h"
#include "CProduitsClients.h"
#include "CcLients.h"
#include "FrmCompose.h"
#include "FrmEtiquette.h"
#include "FrmLangue.h"
#include "FrmLicence.h"
#include "FrmPB.h"
#include "FrmQuestion.h"
#include "FrmVente.h"
#include "FrmWorking.h"
#include "LocalMailbox.h"
#include "MailFixtures.h"
#include "OrderImport.h"
#include "OrderMailParser.h"
#include "OutgoingMail.h"
#include "PlainText.h"
#include "ReviewCandidate.h"
#include "SaleFieldGrid.h"
#include "cBugList.h"
#include "tst_frmmain_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Opens the pipe for writing, without waiting, again and again: that succeeds only while
// someone has it open for reading. Opening it also lets a reader stuck in its open go on.
class PipeWatch
{
public:
    // Any stale file at the path is removed first, because mkfifo fails on an existing path. If
    // the pipe cannot be made, nothing could be watched, so the run stops.
    explicit PipeWatch(const QString &path) : m_path(QFile::encodeName(path))
    {
        ::unlink(m_path.constData());
        if (::mkfifo(m_path.constData(), 0600) != 0)
            qFatal("cannot make the pipe %s", m_path.constData());
        // The thread uses this object's members, and the destructor joins it before they go.
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    // The flag stays set until reset(). Closing the end at once lets a reader that
                    // opened the pipe read end-of-file instead of waiting for data.
                    m_opened = true;
                    ::close(fd);
                }
                // The 1 ms pause bounds how long a reader stuck in its open waits. The 20 ms wait
                // in displays() spans many such looks.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~PipeWatch()
    {
        // The thread is stopped and joined before the members are destroyed, since destroying a
        // joinable std::thread ends the program.
        m_stop = true;
        m_thread.join();
        ::unlink(m_path.constData());
    }
    bool opened() const { return m_opened; }
    void reset() { m_opened = false; }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// Lays out and paints the window, then shows every tooltip it has, as the pointer would.
void render(QWidget *window)
{
    // Showing, sizing and grabbing make every widget lay out and paint its text. That is when a
    // label taking its text for HTML would load what an img tag names.
    window->show();
    window->adjustSize();
    window->grab();
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // The window itself is prepended so that its own tooltip is shown too.
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->toolTip().isEmpty()) {
            QToolTip::showText(QPoint(10, 10), widget->toolTip(), widget);
            QToolTip::hideText();
        }
    }
    // Lets pending events run before the watch is read.
    QTest::qWait(20);
}

// Shows the tooltip of every row of a list, as the pointer would.
void renderToolTips(const QAbstractItemModel &model)
{
    // showText needs a widget to belong to, and this host is never shown. Only column 0's tooltip
    // is shown for each row.
    QWidget host;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString tip = model.data(model.index(row, 0), Qt::ToolTipRole).toString();
        QToolTip::showText(QPoint(10, 10), tip, &host);
        QToolTip::hideText();
    }
}

} // namespace

class TestPlainTextDisplays;
// One display: shows the test's hostile value the way the program does.
using Show = std::function<void(TestPlainTextDisplays &)>;
// Registering Show lets the data table carry one function per row.
Q_DECLARE_METATYPE(Show)

class TestPlainTextDisplays : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;
    // A fresh watch for each test, on a pipe inside that test's home folder.
    std::unique_ptr<PipeWatch> watch;
    // The same text is used for every display, so one pipe reveals any of them taking it as
    // markup.
    QString hostile;
    // The number of the stored sale, used by the forms that load one sale.
    qint64 saleNumber = 0;

    // A sale whose every text holds the tag, stored before the windows open.
    void storeHostileSale()
    {
        // Both the product's name and the sale's texts are hostile. The type and product are
        // referred to by their numbers.
        SalesDatabase seed(f->home);
        const qint64 type = seed.catalogue().addType(u"Logiciel"_s).value;
        const qint64 product = seed.catalogue().addProduct(hostile).value;
        Sale sale;
        for (const Sale::Column column :
             {Sale::ReferenceVente, Sale::EmailDuClient, Sale::Societe, Sale::Nom, Sale::Prenom,
              Sale::Adresse1, Sale::Ville, Sale::Pays})
            sale[column] = hostile;
        sale[Sale::DateAchat] = QDate::currentDate().toString(u"yyyyMMdd"_s);
        sale[Sale::Partenaire] = u"1"_s;
        sale[Sale::DesignationProduit] = QString::number(product);
        sale[Sale::TypeProduit] = QString::number(type);
        sale[Sale::PrixUnitEnDevise] = u"25.00"_s;
        sale[Sale::MonnaieVente] = u"EUR"_s;
        const DbResult<qint64> added = seed.sales().addSale(sale);
        QVERIFY(added);
        saleNumber = added.value;
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        const QString pipe = f->home + u"/pipe"_s;
        // The img tag names the pipe, and the b tag adds a second tag, so that the text is read as
        // HTML by anything that guesses its format.
        hostile = u"Martin <img src=\"%1\"> <b>gras</b>"_s.arg(pipe);
        // The pipe exists before the sale is stored and the window opens, so any reader from then
        // on finds it.
        watch = std::make_unique<PipeWatch>(pipe);
        storeHostileSale();
        f->open();
        // Whatever opening the window did is forgotten, so each row is judged only on what its own
        // display does.
        watch->reset();
    }

    void cleanup()
    {
        watch.reset();
        f.reset();
    }

    void displays_data()
    {
        // Each row pairs a display with whether the pipe is expected to be opened.
        QTest::addColumn<Show>("show");
        QTest::addColumn<bool>("opens");

        // The watch sees the fault: a label left to guess its text's format opens the pipe.
        QTest::newRow("control: a label that guesses") << Show([](TestPlainTextDisplays &t) {
            QLabel label(t.hostile);
            render(&label);
        }) << true;
        // The same text through PlainText::label must not open the pipe.
        QTest::newRow("control: the helper's label") << Show([](TestPlainTextDisplays &t) {
            std::unique_ptr<QLabel> label(PlainText::label(t.hostile, nullptr));
            render(label.get());
        }) << false;

        QTest::newRow("sales grid status bar") << Show([](TestPlainTextDisplays &t) {
            cBugList &list = t.f->window->salesList();
            // Rows are counted from 1 and only sale rows are selected. The status bar must then
            // carry the stored sale's text before the window is rendered.
            for (int row = 1; row <= list.rowCount(); ++row)
                if (list.isSaleRow(row))
                    list.setSelectedRow(row);
            QVERIFY(t.f->window->statusText().contains(t.hostile));
            render(t.f->window.get());
        }) << false;
        QTest::newRow("review window: title, fields, tooltips, sender")
            << Show([](TestPlainTextDisplays &t) {
                   std::optional<ParsedOrder> order = OrderMailParser::recognize(
                       QString::fromUtf8(mailFixture(u"notification-fr.eml"_s)));
                   QVERIFY(order);
                   // The listed value slots of the parsed order are overwritten with the hostile
                   // text, as is the sender's data in the review candidate.
                   for (int slot : {0, 5, 9, 10, 11, 12, 15, 17})
                       order->values[size_t(slot)] = t.hostile;
                   OrderImport import(*t.f->database, t.f->ctx.phrases, nullptr);
                   FrmWorking window(
                       t.f->ctx, *t.f->settings, *t.f->database, import,
                       reviewCandidate(order, {t.hostile, t.hostile, SenderVerdict::Unverified,
                                               VerdictReason::SeveralFrom}),
                       t.hostile);
                   // The product list's edit text is hostile as well.
                   window.grid()->ListeProd()->setEditText(t.hostile);
                   render(&window);
               })
            << false;
        QTest::newRow("sale form") << Show([](TestPlainTextDisplays &t) {
            FrmVente window(t.f->ctx, *t.f->settings, *t.f->database);
            QVERIFY(window.loadSale(t.saleNumber));
            render(&window);
        }) << false;
        QTest::newRow("progress window caption") << Show([](TestPlainTextDisplays &t) {
            QByteArray mail = mailFixture(u"notification-fr.eml"_s);
            // The product name in the mail is replaced, so that the hostile text reaches the
            // progress caption through the import.
            mail.replace("Kadrun Pro 3", t.hostile.toUtf8());
            const QString box = writeMaildir(t.f->home + u"/Maildir"_s, {mail});
            QString caption;
            // The review dialog the import opens is answered here. The progress window, its
            // parent, is read and rendered while it shows the caption, and the dialog is then
            // closed as Rejected.
            t.f->interaction.answerNext([&caption](QDialog &review) {
                auto *progress = qobject_cast<FrmPB *>(review.parentWidget());
                caption = progress->Label()->text();
                render(progress);
                return int(QDialog::Rejected);
            });
            FrmPB progress(t.f->ctx, *t.f->settings, *t.f->database,
                           std::make_unique<LocalMailbox>(box), nullptr, u"RURODEDFR"_s);
            progress.show();
            progress.Export_messages();
            // Proves that the hostile text really reached the caption, so a clean watch means it
            // was shown as text.
            QVERIFY(caption.contains(t.hostile));
        }) << false;
        QTest::newRow("licence window: title and band") << Show([](TestPlainTextDisplays &t) {
            // Nine hostile strings are passed, and the title given ends with a literal "[*]".
            FrmLicence window(t.f->ctx, *t.f->settings, QStringList(9, t.hostile), t.hostile,
                              t.hostile + u" [*]"_s);
            // The "[*]" from the value must survive in the title, whether or not a second one
            // follows it.
            QVERIFY(window.windowTitle().contains(t.hostile + u" [*]"_s) ||
                    window.windowTitle().contains(t.hostile + u" [*][*]"_s));
            render(&window);
        }) << false;
        QTest::newRow("envelope preview") << Show([](TestPlainTextDisplays &t) {
            FrmEtiquette window(t.f->ctx, *t.f->settings, *t.f->database);
            QVERIFY(window.ChargerAdresseVente(t.saleNumber));
            render(&window);
        }) << false;
        QTest::newRow("customers list tooltips") << Show([](TestPlainTextDisplays &t) {
            CcLients customers;
            QVERIFY(customers.load(*t.f->database, true));
            QVERIFY(customers.rowCount() > 0);
            renderToolTips(customers);
        }) << false;
        QTest::newRow("a customer's products tooltips") << Show([](TestPlainTextDisplays &t) {
            CProduitsClients purchases;
            QVERIFY(purchases.load(*t.f->database, t.hostile, t.hostile));
            QVERIFY(purchases.rowCount() > 0);
            renderToolTips(purchases);
        }) << false;
        QTest::newRow("products list tooltips") << Show([](TestPlainTextDisplays &t) {
            CProduits products;
            QVERIFY(products.FillProductGrid(*t.f->database));
            QVERIFY(products.rowCount() > 0);
            renderToolTips(products);
        }) << false;
        QTest::newRow("message box") << Show([](TestPlainTextDisplays &t) {
            FrmQuestion box(t.f->ctx);
            box.setMessage(t.hostile);
            render(&box);
        }) << false;
        QTest::newRow("compose window") << Show([](TestPlainTextDisplays &t) {
            OutgoingMail mail;
            mail.recipientName = t.hostile;
            mail.recipientAddress = u"client@example.org"_s;
            mail.subject = t.hostile;
            // The attachment path holds a tag naming a file x. Only the pipe is watched, so a load
            // of x would go unseen.
            mail.attachmentPath = t.f->home + u"/<img src=x>.pdf"_s;
            FrmCompose window(t.f->ctx, mail);
            render(&window);
        }) << false;
        QTest::newRow("phrase editor: a phrase and the language name")
            << Show([](TestPlainTextDisplays &t) {
                   // Set before the editor is built, since it reads the phrases and the stored
                   // language name when it is made.
                   t.f->ctx.phrases.LabelPhrases[16] = t.hostile;
                   t.f->ctx.phrases.MessagePhrases[11] = t.hostile;
                   t.f->settings->storeText(Settings::LanguageName, t.hostile);
                   FrmLangue window(t.f->ctx, *t.f->settings, t.f->home);
                   render(&window);
               })
            << false;
        QTest::newRow("phrases in the menus' tooltips and the month buttons")
            << Show([](TestPlainTextDisplays &t) {
                   // Every label phrase is made hostile, then the window is opened again so that
                   // menus, tooltips and month buttons are rebuilt from them.
                   for (int i = 0; i < PhraseTable::LabelCount; ++i)
                       t.f->ctx.phrases.LabelPhrases[size_t(i)] = t.hostile;
                   t.f->open();
                   render(t.f->window.get());
                   // A submenu's title is no tooltip: menus show only the tooltips set.
                   for (QAction *action : t.f->window->findChildren<QAction *>()) {
                       if (!action->toolTip().isEmpty() && !action->menu()) {
                           QToolTip::showText(QPoint(10, 10), action->toolTip(), t.f->window.get());
                           QToolTip::hideText();
                       }
                   }
               })
            << false;
    }

    void displays()
    {
        QFETCH(Show, show);
        QFETCH(bool, opens);
        show(*this);
        // A failed check inside the display has already returned, so the pipe check is skipped to
        // avoid a second failure.
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(20); // the watch's next look
        // Only the control that guesses the text's format may open the pipe. Every other display
        // must leave it untouched.
        QCOMPARE(watch->opened(), opens);
    }
};

QTEST_MAIN(TestPlainTextDisplays)
#include "tst_plaintextdisplays.moc"
