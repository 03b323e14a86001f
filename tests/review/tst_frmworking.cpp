// The review window's wiring: what it shows of a notification, what its buttons do and
// its input aids. The save's rules have tests of their own.

#include "FrmWorking.h"
#include "OrderImport.h"
#include "OrderMailParser.h"
#include "ReviewCandidate.h"
#include "SaleFieldGrid.h"
#include "WindowTestContext.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString notification(const QString &name)
{
    QFile file(qEnvironmentVariable("KADRUN_TEST_DATA") + u"/mailimport/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

// The widget Tab goes to from this one.
QWidget *nextTabStop(QWidget *from)
{
    QWidget *next = from->nextInFocusChain();
    while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible()))
        next = next->nextInFocusChain();
    return next;
}

int saleCount(SalesDatabase &database)
{
    int count = 0;
    database.sales().readAllSales([&count](Sale &&) { ++count; });
    return count;
}

} // namespace

class TestFrmWorking : public QObject, private WindowTestContext
{
    Q_OBJECT

    // The base's announcements of committed changes.
    std::unique_ptr<QSignalSpy> committed;
    // The import whose candidate the window reviews.
    std::unique_ptr<OrderImport> import;

    // The French notification parsed, as the mailbox reading leaves it.
    std::unique_ptr<FrmWorking> openWindow(const QString &mail = u"notification-fr.eml"_s,
                                           const NotificationSender &sender = {},
                                           const std::optional<Sale> &stored = {})
    {
        const std::optional<ParsedOrder> order = OrderMailParser::recognize(notification(mail));
        if (!order)
            qFatal("%s is not recognised", qPrintable(mail));
        import = std::make_unique<OrderImport>(*database, ctx->phrases, nullptr);
        OrderCandidate candidate = reviewCandidate(order, sender);
        candidate.stored = stored;
        auto window = std::make_unique<FrmWorking>(*ctx, *settings, *database, *import, candidate,
                                                   u"Ruroded! vente 2024031512345"_s);
        window->show();
        window->activateWindow();
        return window;
    }

    static void typeInto(QLineEdit *box, const QString &text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }

private slots:
    void init()
    {
        freshContext();
        committed =
            std::make_unique<QSignalSpy>(&database->changes(), &SalesChangeSignal::salesChanged);
    }

    void cleanup() { endContext(); }

    void showsTheNotification()
    {
        auto window = openWindow();
        SaleFieldGrid *grid = window->grid();
        QCOMPARE(window->windowTitle(), u"  Traitement Ruroded!"_s);
        QCOMPARE(grid->title(), u"Ruroded! vente 2024031512345"_s);
        QCOMPARE(grid->Saisie(0)->text(), u"2024031512345"_s);
        QCOMPARE(grid->Saisie(5)->text(), u"Kadrun Pro 3"_s);
        QCOMPARE(grid->Saisie(10)->text(), u"MARTIN"_s);
        QCOMPARE(grid->Saisie(10)->toolTip(), u"MARTIN"_s);
        QCOMPARE(grid->Saisie(20)->text(), u"15/03/2024"_s);
        QCOMPARE(grid->Saisie(36)->text(), u"46.55"_s);
        QVERIFY(grid->Saisie(20)->isReadOnly());
        for (int k = 0; k < 8; ++k)
            QCOMPARE(grid->SaisieMonnaie(k)->text(), u"EUR"_s);
        QCOMPARE(grid->Libelle(0)->text(), u"Reference Vente"_s);
        QCOMPARE(grid->Libelle(20)->text(), u"Date (jj/mm/aaaa)"_s);
        QVERIFY(window->okButton()->isVisible());
        QVERIFY(window->skipButton()->isVisible());
        QVERIFY(!window->abandonButton()->isVisible());
        window->showAbandon(true);
        QVERIFY(window->abandonButton()->isVisible());
        // Tab goes from field to field in their order, then to the type list.
        for (int i = 0; i + 1 < SaleFieldGrid::FieldCount; ++i)
            QCOMPARE(nextTabStop(grid->Saisie(i)), grid->Saisie(i + 1));
        QCOMPARE(nextTabStop(grid->Saisie(38)), grid->TypeProd());
        // Every caption and box lies inside the field area, two to a row.
        for (int i = 0; i < SaleFieldGrid::FieldCount; ++i) {
            QVERIFY(grid->SS()->widget()->rect().contains(grid->Saisie(i)->geometry()));
            QCOMPARE(grid->Saisie(i)->y(), grid->Saisie(i - i % 2)->y());
            QVERIFY(grid->Libelle(i)->geometry().right() < grid->Saisie(i)->x());
        }
    }

    // Valider saves the sale shown, announced once by the base (the grid follows it); the
    // message ("OK") tells it, except during the mailbox reading.
    void validerCreatesTheSale_data()
    {
        QTest::addColumn<bool>("mailReading");
        QTest::newRow("dropped e-mail") << false;
        QTest::newRow("mailbox reading") << true;
    }
    void validerCreatesTheSale()
    {
        QFETCH(bool, mailReading);
        auto window = openWindow();
        window->setMailReadInProgress(mailReading);
        window->grid()->TypeProd()->setEditText(u"Logiciel"_s);
        if (!mailReading)
            answer(u"OK"_s);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);

        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(window->lastSave().outcome, SaveResult::Outcome::Created);
        QCOMPARE(window->lastSave().saleNumber, 1);
        QVERIFY(!window->isVisible());
        QCOMPARE(shown(), mailReading ? QStringList() : QStringList{u"Création réussie !"_s});
        QCOMPARE(committed->count(), 1);
        QCOMPARE(saleCount(*database), 1);
        const auto sale = database->sales().readSale(1);
        QVERIFY(sale && sale.value);
        QCOMPARE(sale.value->value(u"ReferenceVente"), u"2024031512345"_s);
        QCOMPARE(sale.value->value(u"DateAchat"), u"20240315"_s);
    }

    // A missing value: its message, the focus on its field, and what was typed kept.
    void missingValueKeepsTheWindow()
    {
        auto window = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        SaleFieldGrid *grid = window->grid();
        grid->TypeProd()->setEditText(u"Logiciel"_s);
        typeInto(grid->Saisie(11), u"Claire-Anne"_s);
        grid->Saisie(36)->clear();

        answer(u"OK"_s);
        QTest::keyClick(grid->Saisie(11), Qt::Key_Return); // Enter in a field is "Valider"
        QCOMPARE(shown(), QStringList{u"Veuillez renseigner le montant"_s});
        QVERIFY(window->isVisible());
        QCOMPARE(QApplication::focusWidget(), grid->Saisie(36));
        QCOMPARE(grid->Saisie(11)->text(), u"Claire-Anne"_s);
        QCOMPARE(grid->TypeProd()->currentText(), u"Logiciel"_s);
        QCOMPARE(saleCount(*database), 0);

        // No type: its message comes first, the focus goes to the type list.
        grid->TypeProd()->setEditText(QString());
        answer(u"OK"_s);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QCOMPARE(shown().last(), u"Veuillez renseigner un type de produit !"_s);
        QVERIFY(grid->TypeProd()->hasFocus());
        QVERIFY(window->isVisible());
    }

    // Passer, Sortir and the close box save nothing; only Sortir stops the reading. Each
    // stores the window's place.
    void leavingWithoutSaving_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("stops");
        QTest::newRow("Passer") << u"Passer"_s << false;
        QTest::newRow("Sortir") << u"Sortir"_s << true;
        QTest::newRow("close box") << u"close"_s << false;
    }
    void leavingWithoutSaving()
    {
        QFETCH(QString, how);
        QFETCH(bool, stops);
        auto window = openWindow();
        window->showAbandon(true);
        window->move(150, 120);
        if (how == u"Passer"_s)
            QTest::mouseClick(window->skipButton(), Qt::LeftButton);
        else if (how == u"Sortir"_s)
            QTest::mouseClick(window->abandonButton(), Qt::LeftButton);
        else
            window->close();
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QCOMPARE(window->stopRequested(), stops);
        QCOMPARE(committed->count(), 0);
        QCOMPARE(saleCount(*database), 0);
        QVERIFY(!settings->storedText(Settings::SaleWindowLeft).isEmpty());
        QVERIFY(!settings->storedText(Settings::SaleWindowTop).isEmpty());

        // The next notification opens where this one was left.
        const QPoint place = window->pos();
        window.reset();
        auto next = openWindow();
        QCOMPARE(next->pos(), place);
    }

    // "EN" changes the captions only; the choice is kept for the next window.
    void captionSwitchKeepsTheValues()
    {
        auto window = openWindow();
        SaleFieldGrid *grid = window->grid();
        typeInto(grid->Saisie(10), u"Durand"_s);
        QTest::mouseClick(grid->VersionL(1), Qt::LeftButton);
        QCOMPARE(grid->Libelle(0)->text(), u"Purchase #"_s);
        QCOMPARE(grid->Libelle(10)->text(), u"Lastname"_s);
        QCOMPARE(settings->storedText(Settings::CaptionLayout), u"EN"_s);
        QCOMPARE(grid->Saisie(10)->text(), u"Durand"_s);
        QCOMPARE(grid->Saisie(0)->text(), u"2024031512345"_s);
        QCOMPARE(grid->SaisieMonnaie(0)->text(), u"EUR"_s);
        QVERIFY(grid->VersionL(1)->font().underline());
        QVERIFY(!grid->VersionL(0)->font().underline());
        window.reset();

        // A French notification is shown under the English captions from now on.
        auto next = openWindow();
        QCOMPARE(next->grid()->Libelle(0)->text(), u"Purchase #"_s);
        QCOMPARE(next->grid()->Saisie(0)->text(), u"2024031512345"_s);
    }

    // The lists laid over a field write into it; a click on a band hides them.
    void inputAids()
    {
        QVERIFY(database->catalogue().addProduct(u"Kadrun Lite"_s));
        QVERIFY(database->catalogue().addProduct(u"Kadrun Pro 3"_s));
        auto window = openWindow();
        SaleFieldGrid *grid = window->grid();

        QTest::mouseClick(grid->Saisie(5), Qt::LeftButton);
        QComboBox *products = grid->ListeProd();
        QVERIFY(products->isVisible());
        QCOMPARE(products->geometry(), grid->Saisie(5)->geometry());
        products->setCurrentIndex(-1);
        QTest::keyClick(products, Qt::Key_Down); // a choice
        QCOMPARE(grid->Saisie(5)->text(), products->currentText());
        QVERIFY(!products->currentText().isEmpty());
        products->lineEdit()->clear();
        QTest::keyClicks(products->lineEdit(), u"Nouveau"_s); // a typed name
        QCOMPARE(grid->Saisie(5)->text(), u"Nouveau"_s);

        // The customer's currency keeps three characters and falls back to "EUR".
        QTest::mouseClick(grid->Saisie(7), Qt::LeftButton);
        QComboBox *customerCurrency = grid->ListeMonnaieClient();
        QVERIFY(!products->isVisible());
        QVERIFY(customerCurrency->isVisible());
        QCOMPARE(customerCurrency->currentText(), u"EUR"_s);
        QTest::keyClick(customerCurrency->lineEdit(), Qt::Key_O);
        QCOMPARE(customerCurrency->currentText(), u"EUR"_s);
        customerCurrency->lineEdit()->clear();
        QCOMPARE(grid->Saisie(7)->text(), u"EUR"_s);
        customerCurrency->lineEdit()->selectAll();
        QTest::keyClicks(customerCurrency->lineEdit(), u"chf"_s);
        QCOMPARE(grid->Saisie(7)->text(), u"chf"_s);

        // The sale's currency goes into every currency box.
        QTest::mouseClick(grid->SaisieMonnaie(7), Qt::LeftButton);
        QVERIFY(grid->ListeMonnaie()->isVisible());
        grid->ListeMonnaie()->lineEdit()->selectAll();
        QTest::keyClicks(grid->ListeMonnaie()->lineEdit(), u"USD"_s);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(grid->SaisieMonnaie(k)->text(), u"USD"_s);
        QCOMPARE(grid->draft().currencyText, u"USD"_s);
        QCOMPARE(grid->draft().fields[39], u"EUR"_s); // the notification's own

        // The title is given back when its list is left.
        QTest::mouseClick(grid->Saisie(37), Qt::LeftButton);
        grid->ListeCiv()->setEditText(u"M."_s);
        QTest::mouseClick(grid->findChild<QWidget *>(u"AAAA"_s), Qt::LeftButton);
        QVERIFY(!grid->ListeCiv()->isVisible());
        QCOMPARE(grid->Saisie(37)->text(), u"M."_s);
    }

    // The title list starts with the field's title, so that leaving it keeps the title, and
    // "Valider" stores it.
    void titleListKeepsTheTitle()
    {
        auto window = openWindow();
        SaleFieldGrid *grid = window->grid();
        QCOMPARE(grid->Saisie(37)->text(), u"Mme"_s);
        QTest::mouseClick(grid->Saisie(37), Qt::LeftButton);
        QVERIFY(grid->ListeCiv()->isVisible());
        QCOMPARE(grid->ListeCiv()->currentText(), u"Mme"_s);
        QTest::mouseClick(grid->findChild<QWidget *>(u"BBBB"_s), Qt::LeftButton);
        QVERIFY(!grid->ListeCiv()->isVisible());
        QCOMPARE(grid->Saisie(37)->text(), u"Mme"_s);
        grid->TypeProd()->setEditText(u"Logiciel"_s);
        window->setMailReadInProgress(true);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QCOMPARE(saleCount(*database), 1);
        QCOMPARE(database->sales().readSale(1).value->value(u"CiviliteClient"), u"Mme"_s);
    }

    // The date changes through its calendar, which opens on the field's date.
    void calendarWritesTheDate()
    {
        auto window = openWindow();
        SaleFieldGrid *grid = window->grid();
        QTest::mouseClick(grid->Saisie(20), Qt::LeftButton);
        QVERIFY(grid->PanDate()->isVisible());
        QCOMPARE(grid->Calendar1()->selectedDate(), QDate(2024, 3, 15));
        // Against the field: under it, or above it when the window has no room below.
        const QLineEdit *field = grid->Saisie(20);
        const QRect fieldRect(field->mapTo(grid, QPoint(0, 0)), field->size());
        const QRect panel = grid->PanDate()->geometry();
        QCOMPARE(panel.left(), fieldRect.left());
        QVERIFY(panel.top() == fieldRect.bottom() + 1 || panel.bottom() + 1 == fieldRect.top());
        QVERIFY(grid->rect().contains(panel));
        emit grid->Calendar1()->clicked(QDate(2024, 4, 2));
        QCOMPARE(grid->Saisie(20)->text(), u"02/04/2024"_s);
        QVERIFY(!grid->PanDate()->isVisible());
        QTest::keyClicks(grid->Saisie(20), u"1"_s);
        QCOMPARE(grid->Saisie(20)->text(), u"02/04/2024"_s);
    }

    // The type chosen is the one selected the next time, in either window.
    void typeChoiceIsRemembered()
    {
        for (const QString &name : {u"Jeu"_s, u"Logiciel"_s, u"Utilitaire"_s})
            QVERIFY(database->catalogue().addType(name));
        auto window = openWindow();
        QComboBox *types = window->grid()->TypeProd();
        QCOMPARE(types->currentIndex(), 0);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(settings->storedText(Settings::SaleType), u"2"_s);
        window.reset();
        auto next = openWindow();
        QCOMPARE(next->grid()->TypeProd()->currentText(), u"Utilitaire"_s);
    }

    // A dropped e-mail: the product and title lists start with the notification's values.
    void dropPreparesTheLists()
    {
        auto window = openWindow();
        window->prepareForDrop();
        QCOMPARE(window->grid()->ListeProd()->currentText(), u"Kadrun Pro 3"_s);
        QCOMPARE(window->grid()->ListeCiv()->currentText(), u"Mme"_s);
        QCOMPARE(window->grid()->Saisie(5)->text(), u"Kadrun Pro 3"_s);
    }

    // Pictures of the window for a person to look at, on demand only:
    // Above the fields: who sent the notification and whether the shop signed it, as plain
    // text whatever the address holds.
    void senderBand_data()
    {
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("text");
        const PhraseTable phrases = [] {
            PhraseTable table;
            table.LoadDefaultPhrases();
            return table;
        }();
        const QString caption = phrases.LabelPhrases[Labels::SenderCaption] + u' ';
        QTest::newRow("verified") << int(SenderVerdict::Verified) << u"ventes@boutique.example"_s
                                  << caption + u"ventes@boutique.example\n"_s +
                                         phrases.MessagePhrases[Messages::SenderVerified];
        QTest::newRow("unverified, with its reason")
            << int(SenderVerdict::Unverified) << u"<b>acheteur</b>@exemple.fr"_s
            << caption + u"<b>acheteur</b>@exemple.fr\n"_s +
                   phrases.MessagePhrases[Messages::SenderUnverified] + u'\n' +
                   phrases.MessagePhrases[Messages::ReasonNoSignature];
        QTest::newRow("unknown, a dropped text without sender")
            << int(SenderVerdict::Unknown) << QString()
            << caption + phrases.LabelPhrases[Labels::SenderNoAddress] + u'\n' +
                   phrases.MessagePhrases[Messages::SenderUnknown];
    }

    void senderBand()
    {
        QFETCH(int, verdict);
        QFETCH(QString, from);
        QFETCH(QString, text);
        const SenderVerdict given = SenderVerdict(verdict);
        auto window =
            openWindow(u"notification-fr.eml"_s,
                       {from, u"1@boutique.example"_s, given,
                        given == SenderVerdict::Unverified ? VerdictReason::NoSignature
                        : given == SenderVerdict::Verified ? VerdictReason::Signed
                                                           : VerdictReason::NoShopDomain});
        QLabel *band = window->senderBand();
        QVERIFY(band->isVisible());
        QCOMPARE(band->text(), text);
        QCOMPARE(band->textFormat(), Qt::PlainText);
        // Above the fields.
        QVERIFY(band->mapTo(window.get(), QPoint(0, 0)).y() <
                window->grid()->mapTo(window.get(), QPoint(0, 0)).y());
        // Green, red, grey: the colours differ and the forged one is red.
        const QColor background = band->palette().color(QPalette::Window);
        if (SenderVerdict(verdict) == SenderVerdict::Verified)
            QVERIFY(background.green() > background.red());
        else if (SenderVerdict(verdict) == SenderVerdict::Unverified)
            QVERIFY(background.red() > 2 * background.green());
        else
            QCOMPARE(background.saturation(), 0);
    }

    // tests/screenshots/forms.sh runs this under Xvfb.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("pictures only on demand (tests/screenshots/forms.sh)");
        ctx->DressWindow = [](QWidget *window) { window->setFont(QFont(u"Verdana"_s)); };
        for (const QString &name : {u"Jeu"_s, u"Logiciel"_s, u"Utilitaire"_s})
            QVERIFY(database->catalogue().addType(name));
        for (const QString &name : {u"Kadrun Lite"_s, u"Kadrun Pro 3"_s, u"Ostrel Compta"_s})
            QVERIFY(database->catalogue().addProduct(name));
        auto window = openWindow();
        window->showAbandon(true);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        SaleFieldGrid *grid = window->grid();
        const auto shoot = [&](const QString &name) {
            QTest::qWait(200);
            QVERIFY(window->grab().save(folder + u"/"_s + name));
        };
        shoot(u"review.png"_s);
        QTest::mouseClick(grid->Saisie(20), Qt::LeftButton);
        shoot(u"review-calendar.png"_s);
        QTest::mouseClick(grid->Saisie(5), Qt::LeftButton);
        grid->ListeProd()->showPopup();
        shoot(u"review-products.png"_s);
        grid->ListeProd()->hidePopup();
        QTest::mouseClick(grid->SaisieMonnaie(0), Qt::LeftButton);
        shoot(u"review-currency.png"_s);
        QTest::mouseClick(grid->VersionL(1), Qt::LeftButton);
        grid->SS()->verticalScrollBar()->setValue(grid->SS()->verticalScrollBar()->maximum());
        shoot(u"review-en-bottom.png"_s);

        // The band of the sender, for each verdict.
        Sale stored;
        stored.setNumber(12);
        stored[Sale::DateAchat] = u"20240315"_s;
        for (const auto &[verdict, reason, name] :
             {std::tuple{SenderVerdict::Verified, VerdictReason::Signed, u"review-verified.png"_s},
              std::tuple{SenderVerdict::Unverified, VerdictReason::KeyLookupFailed,
                         u"review-unverified.png"_s},
              std::tuple{SenderVerdict::Unverified, VerdictReason::SeveralFrom,
                         u"review-unverified-stored.png"_s},
              std::tuple{SenderVerdict::Unknown, VerdictReason::NoShopDomain,
                         u"review-unknown.png"_s}}) {
            window =
                openWindow(u"notification-fr.eml"_s,
                           {u"ventes@boutique.example"_s, QString(), verdict, reason},
                           name.contains(u"stored"_s) ? std::optional<Sale>(stored) : std::nullopt);
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            shoot(name);
        }
    }
};

QTEST_MAIN(TestFrmWorking)
#include "tst_frmworking.moc"
