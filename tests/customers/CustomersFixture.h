#pragma once

// A scratch application folder with its database and settings, answered by a script, and a
// recorder of the command items' states and context menus.

#include "../database/SaleFixtures.h"
#include "CommandMenus.h"
#include "KadrunPaths.h"
#include "PhraseFile.h"
#include "SalesDatabase.h"
#include "SettingsStore.h"
#include "WindowFixture.h"

#include <QHash>
#include <QPoint>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

struct RecordedMenus : CommandMenus
{
    QHash<QString, bool> enabled;
    QStringList shown;
    void setCommandEnabled(const QString &key, bool on) override { enabled[key] = on; }
    void popup(const QString &barKey, const QPoint &) override { shown << barKey; }
};

struct CustomersFixture : WindowFixture
{
    SettingsStore settings;
    std::unique_ptr<SalesDatabase> database;
    RecordedMenus menus;
    QStringList messages; // what the message boxes said, in order

    CustomersFixture()
    {
        settings.remove(ApplicationTitle);
        database = std::make_unique<SalesDatabase>(home);
    }

    // The next message box: its text is kept and "OK" clicked.
    void expectMessage()
    {
        interaction.answerNext([this](QDialog &box) {
            messages << box.findChild<QWidget *>(u"Message"_s)->property("text").toString();
            QTest::mouseClick(box.findChild<QWidget *>(u"OK"_s), Qt::LeftButton);
            return box.result();
        });
    }

    // The French phrase file, with the fields' captions, as the program loads it.
    void loadFrenchPhrases()
    {
        if (!PhraseFile::LoadPhraseFile(
                QString::fromUtf8(KADRUN_SOURCE_DATA_DIR "/Langues/Francais.lng"), ctx.phrases))
            QTest::qFail("the French phrase file does not load", __FILE__, __LINE__);
    }

    qint64 addProduct(const QString &name) { return database->catalogue().addProduct(name).value; }

    // A sale of a customer with a full address; gives its number.
    qint64 addSale(const QString &lastName, const QString &firstName, const QString &email,
                   qint64 product, const QString &town = u"Lyon"_s)
    {
        Sale sale = makeSale({u"20261201"_s, lastName, firstName, email, QString::number(product)});
        sale[Sale::Adresse1] = u"1 Rue Haute"_s;
        sale[Sale::CodePostal] = u"69001"_s;
        sale[Sale::Ville] = town;
        sale[Sale::Pays] = u"France"_s;
        sale[Sale::CiviliteClient] = u"M."_s;
        const auto added = database->sales().addSale(sale);
        if (!added)
            QTest::qFail(qPrintable(added.status.message.defaultText()), __FILE__, __LINE__);
        return added.value;
    }

    Sale stored(qint64 number) { return database->sales().readSale(number).value.value_or(Sale()); }
};
