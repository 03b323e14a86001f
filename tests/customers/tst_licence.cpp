/*
 * Exercises the licence generator. LicenceParameters turns nine slots into a comma-separated
 * parameter string of quoted values; each slot is in use or cleared and holds a label. FrmLicence
 * shows the same slots as check boxes and lists, and starts the chosen program with that string.
 * LicenceValues reads the nine values from a stored sale. Slot state lives in the fixture's
 * settings, so parameters, windows and later windows on the same settings agree. Program starts
 * and file choices go through f.interaction, whose queued answers and recorded starts the tests
 * inspect.
 */
#include "CustomersFixture.h"
#include "ScratchFolder.h"

#include "FrmLicence.h"
#include "LicenceParameters.h"
#include "LicenceValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

// The licence-generator window: the parameter string its slots give, the labels each slot
// may choose, the values read from a sale, and how the program is started.
class TestLicence : public QObject
{
    Q_OBJECT
private slots:
    void parameterString_data();
    void parameterString();
    void aLabelIsTakenByOneSlotAtATime();
    void valuesReadFromTheSale();
    void startingTheProgram();
    void programThatCannotRun_data();
    void programThatCannotRun();
    void screenshots();

private:
    // The window's field labels, from the built-in phrases.
    static QStringList labels()
    {
        // The labels come from the default phrase table. values() gives, at each index, the value
        // for the label at the same index here.
        PhraseTable phrases;
        phrases.LoadDefaultPhrases();
        QStringList list;
        for (int index : {49, 50, 51, 52, 53, 54, 55, 56, 66})
            list << phrases.LabelPhrases[index];
        return list;
    }
    static QStringList values()
    {
        // The product value holds quotes, so the tests can check that quotes are doubled in the
        // output.
        return {u"R1"_s,           u"Logiciel"_s,  u"01/12/2026"_s,
                u"Martin, Anne"_s, u"anne@b.fr"_s, u"Kado \"Pro\""_s,
                u"1 Rue"_s,        u"25"_s,        u"20"_s};
    }
    // A script that succeeds; gives its path.
    static QString makeProgram(const QString &home, const QString &name, bool executable = true);
};

void TestLicence::parameterString_data()
{
    // Each step: "use <slot> <0|1>" or "label <slot> <label>" through the window's rules,
    // or "stored <slot> <label>" written straight into the settings.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    // With no settings, all nine slots are in use with no label: nine pairs of quotes joined by
    // commas.
    const QString nineEmpty = QStringList(9, u"\"\""_s).join(u',');
    QTest::newRow("no settings at all") << QStringList() << nineEmpty;
    // Values follow the slot order, not the label order, and the quotes inside Kado "Pro" are
    // doubled.
    QTest::newRow("labels in the chosen order, quotes doubled")
        << QStringList{u"label 0 Email"_s, u"label 1 Produit"_s, u"label 8 Référence"_s}
        << u"\"anne@b.fr\",\"Kado \"\"Pro\"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"R1\""_s;
    // Cleared slots 2 and 3 leave no field at all, so seven values remain.
    QTest::newRow("a slot cleared drops its value")
        << QStringList{u"label 2 Date de Vente "_s, u"use 2 0"_s, u"use 3 0"_s}
        << u"\"\",\"\",\"\",\"\",\"\",\"\",\"\""_s;
    // With slot 0 cleared, the string starts with a comma and the eight other slots follow. The
    // value holding a comma stays one quoted field.
    QTest::newRow("slot 0 cleared: a leading comma")
        << QStringList{u"use 0 0"_s, u"label 1 Prénom, nom du client"_s}
        << u",\"Martin, Anne\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""_s;
    // Clearing and re-ticking a slot gives back an empty label, so the string is the same as with
    // no settings.
    QTest::newRow("a slot cleared forgets its label")
        << QStringList{u"label 4 Montant Net"_s, u"use 4 0"_s, u"use 4 1"_s} << nineEmpty;
    // Moving slot 0 from Montant Brut to Montant Net frees Brut for slot 1. Slot 0 then gives "20"
    // and slot 1 gives "25".
    QTest::newRow("a label taken, then freed by another choice")
        << QStringList{u"label 0 Montant Brut"_s, u"label 0 Montant Net"_s,
                       u"label 1 Montant Brut"_s}
        << u"\"20\",\"25\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""_s;
    // A stored label that matches none of the labels gives an empty value, and Email remains free
    // for slot 1.
    QTest::newRow("a stored label that no longer exists")
        << QStringList{u"stored 0 Gross amount"_s, u"label 1 Email"_s}
        << u"\"\",\"anne@b.fr\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""_s;
}

void TestLicence::parameterString()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    CustomersFixture f;
    LicenceParameters parameters(f.settings, labels(), values());
    // Each step splits into verb, slot number and the rest. The rest may hold spaces or end with
    // one, as in "Date de Vente ".
    for (const QString &step : steps) {
        const QString verb = step.section(u' ', 0, 0);
        const int slot = step.section(u' ', 1, 1).toInt();
        const QString rest = step.section(u' ', 2);
        if (verb == u"use")
            parameters.setInUse(slot, rest == u"1");
        else if (verb == u"label") {
            // The label must be among choices(slot), so a label already taken by another slot
            // fails the step.
            QVERIFY2(parameters.choices(slot).contains(rest), qPrintable(step));
            parameters.setLabel(slot, rest);
        } else
            f.settings.setValue(u"Licence"_s, u" "_s + QString::number(slot), rest);
    }
    QCOMPARE(parameters.parameterString(), expected);
    // The window shows and starts the same string, from the same settings.
    FrmLicence window(f.ctx, f.settings, values(), u"Martin Anne"_s, u"Kado"_s);
    QCOMPARE(window.AfficherListes(), expected);
}

void TestLicence::aLabelIsTakenByOneSlotAtATime()
{
    CustomersFixture f;
    FrmLicence window(f.ctx, f.settings, values(), u"Martin Anne"_s, u"Kado"_s);
    const auto items = [&](int slot) {
        QStringList list;
        for (int i = 0; i < window.Liste(slot)->count(); ++i)
            list << window.Liste(slot)->itemText(i);
        return list;
    };
    // Nothing chosen yet: every label is free, after the slot's empty choice.
    QCOMPARE(items(3).size(), 10);
    QCOMPARE(items(3).mid(0, 2), (QStringList{QString(), f.ctx.phrases.LabelPhrases[49]}));
    QVERIFY(window.coix(0)->isChecked());
    const QString email = f.ctx.phrases.LabelPhrases[53];
    window.Liste(0)->setCurrentIndex(window.Liste(0)->findText(email));
    window.labelChosen(0, email);
    // Once chosen, the slot's list puts its label first and the empty choice last, and other slots
    // stop offering the label.
    QCOMPARE(items(0).first(), email);
    QCOMPARE(items(0).last(), QString()); // the choice can be undone
    QVERIFY(!items(5).contains(email));
    // Cleared slot: the label comes back everywhere, and the list is disabled.
    window.coix(0)->click();
    QVERIFY(!window.Liste(0)->isEnabled());
    QVERIFY(items(5).contains(email));
    QCOMPARE(window.AfficherListes().left(1), u","_s);
    // Stored at once: a new window shows the same.
    FrmLicence again(f.ctx, f.settings, values(), QString(), QString());
    QVERIFY(!again.coix(0)->isChecked());
    QCOMPARE(again.Liste(0)->currentText(), QString());
}

void TestLicence::valuesReadFromTheSale()
{
    CustomersFixture f;
    // The sale stores the product type as the catalogue type's number. The value read is the
    // type's name with each word capitalized.
    const qint64 type = f.database->catalogue().addType(u"logiciel de gestion"_s).value;
    const qint64 kado = f.addProduct(u"Kado"_s);
    const qint64 number = f.addSale(u"O'Neil"_s, u"Sean"_s, u"sean@c.ie"_s, kado);
    Sale sale = f.stored(number);
    sale[Sale::ReferenceVente] = u"R-9"_s;
    sale[Sale::TypeProduit] = QString::number(type);
    sale[Sale::PrixUnitaire] = u"25.00"_s;
    sale[Sale::NetARecevoir] = u"20.50"_s;
    QVERIFY(f.database->sales().updateSale(sale));
    const auto read = LicenceValues::fromSale(*f.database, number);
    QVERIFY(read);
    // Nine values in slot order. The address joins street, postcode, town and country with two
    // spaces between the parts.
    QCOMPARE(read.value,
             (QStringList{u"R-9"_s, u"Logiciel De Gestion"_s, u"01/12/2026"_s, u"O'Neil, Sean"_s,
                          u"sean@c.ie"_s, u"Kado"_s, u"1 Rue Haute  69001 Lyon  France"_s,
                          u"25.00"_s, u"20.50"_s}));
    // A sale whose product is gone, and a sale that is gone.
    sale[Sale::DesignationProduit] = u"99"_s;
    sale[Sale::Prenom] = QString();
    QVERIFY(f.database->sales().updateSale(sale));
    QCOMPARE(LicenceValues::fromSale(*f.database, number).value.mid(3, 3),
             (QStringList{u"O'Neil"_s, u"sean@c.ie"_s, u" "_s}));
    // A sale number that is not stored gives nine empty strings.
    QCOMPARE(LicenceValues::fromSale(*f.database, 12345).value, QStringList(9));
}

QString TestLicence::makeProgram(const QString &home, const QString &name, bool executable)
{
    const QString path = home + u'/' + name;
    // The script only exits 0. If it cannot be written, qFatal stops the whole run.
    if (!writeScript(path, "#!/bin/sh\nexit 0\n", executable))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestLicence::startingTheProgram()
{
    CustomersFixture f;
    const QString program = makeProgram(f.home, u"generateur"_s);
    FrmLicence window(f.ctx, f.settings, values(), u"Martin Anne"_s, u"Kado"_s);
    // The title ends with the product name passed to the constructor.
    QCOMPARE(window.windowTitle(), u"Générer une licence    :  Kado"_s);
    f.interaction.fileAnswers.push_back(program);
    // Clicking NomProg opens a file dialog answered by the queued path, which is stored under
    // LicenceProgram.
    QTest::mouseClick(window.NomProg(), Qt::LeftButton);
    QCOMPARE(f.settings.storedText(Settings::LicenceProgram), program);
    f.interaction.fileAnswers.push_back(QString()); // cancelled: the program stays
    window.chooseProgram();
    QCOMPARE(window.NomProg()->text(), program);

    window.labelChosen(0, f.ctx.phrases.LabelPhrases[54]); // the product, with its quotes
    const QString expected = window.parameterString();
    QVERIFY(expected.startsWith(u"\"Kado \"\"Pro\"\"\","_s));
    bool okHidden = false;
    // The callback runs while Voir's box is open. It records the text, and whether OK is hidden at
    // that moment; once the box closes, OK must be shown again.
    f.interaction.answerNext([&](QDialog &box) {
        f.messages << box.findChild<QWidget *>(u"Message"_s)->property("text").toString();
        okHidden = window.okButton()->isHidden();
        return int(QDialog::Accepted);
    });
    window.Voir();
    // The box text is a heading, two CRLF pairs, then the parameter string.
    QCOMPARE(f.messages.value(0), u"Paramètres de génération de clé :\r\n\r\n"_s + expected);
    QVERIFY(okHidden);
    QVERIFY(!window.okButton()->isHidden());

    // generate starts the chosen program with the parameter string as its only argument. The
    // fixture records the start instead of running it.
    window.generate();
    QCOMPARE(f.interaction.startedPrograms, (QList<QStringList>{{program, expected}}));

    // A start that fails is told.
    f.interaction.startSucceeds = false;
    f.expectMessage();
    window.generate();
    QCOMPARE(f.messages.value(1), u"Le programme %1 n'a pas pu démarrer."_s.arg(program));
}

void TestLicence::programThatCannotRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("none chosen") << u"none"_s;
    QTest::newRow("deleted since") << u"deleted"_s;
    QTest::newRow("a folder") << u"folder"_s;
    QTest::newRow("not executable") << u"plain"_s;
    QTest::newRow("Windows program without wine") << u"exe"_s;
}

void TestLicence::programThatCannotRun()
{
    QFETCH(QString, kind);
    CustomersFixture f;
    QString path;
    // Each case stores a path that cannot run: none, missing, a folder, a script without execute
    // permission, or an .EXE with no wine. Each must give the same message and start nothing.
    if (kind == u"deleted")
        path = f.home + u"/parti"_s;
    else if (kind == u"folder")
        path = f.home;
    else if (kind == u"plain")
        path = makeProgram(f.home, u"texte"_s, false);
    else if (kind == u"exe")
        path = makeProgram(f.home, u"GEN.EXE"_s);
    // A Windows program where wine is not found: wine, installed for the other tests, is
    // hidden from the path for this case.
    const QByteArray searchPath = qgetenv("PATH");
    // qScopeGuard puts PATH back when the test function returns, even after a failed check.
    const auto restorePath = qScopeGuard([&searchPath] { qputenv("PATH", searchPath); });
    if (kind == u"exe")
        qputenv("PATH", QFile::encodeName(f.home + u"/no-wine"_s));
    // This guards the case itself: if wine were still found, the exe case would test nothing.
    QVERIFY(kind != u"exe" || QStandardPaths::findExecutable(u"wine"_s).isEmpty());
    f.settings.storeText(Settings::LicenceProgram, path);
    FrmLicence window(f.ctx, f.settings, values(), QString(), QString());
    f.expectMessage();
    window.generate();
    QCOMPARE(f.messages, QStringList{u"Le programme de génération est introuvable !"_s});
    QVERIFY(f.interaction.startedPrograms.isEmpty());
}

void TestLicence::screenshots()
{
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("pictures only on demand (tests/screenshots/customers.sh)");
    CustomersFixture f;
    f.loadFrenchPhrases();
    f.settings.storeText(
        Settings::LicenceProgram,
        u"/home/vendeur/Outils/Générateur de licences/genlic-2026-version-longue.sh"_s);
    FrmLicence window(f.ctx, f.settings, values(),
                      u"Du Pont de la Grande Maison "_s.repeated(8).left(200),
                      u"Kado Gestion Commerciale"_s);
    // Two labels are chosen and slot 4 is cleared, so the picture shows taken, free and disabled
    // lists.
    window.labelChosen(0, f.ctx.phrases.LabelPhrases[49]);
    window.labelChosen(1, f.ctx.phrases.LabelPhrases[52]);
    window.slotTicked(4, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    QVERIFY(window.grab().save(folder + u"/licence.png"_s));
}

QTEST_MAIN(TestLicence)
#include "tst_licence.moc"
