#pragma once

// A main window over a scratch application folder and settings, answered by a script.

#include "FrmMain.h"
#include "SalesDatabase.h"
#include "SettingsStore.h"
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

struct MainWindowFixture : WindowFixture
{
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<SalesDatabase> database;
    std::unique_ptr<FrmMain> window;

    // An empty application folder and settings store.
    MainWindowFixture()
    {
        settings = std::make_unique<SettingsStore>();
        settings->remove(ApplicationTitle);
        settings->remove(RunningMarkerApplication);
    }

    FrmMain &open()
    {
        window.reset();
        database =
            std::make_unique<SalesDatabase>(home, settings->storedText(Settings::DatabasePassword));
        window = std::make_unique<FrmMain>(ctx, *settings, *database, home);
        window->loadSales();
        return *window;
    }

    // Adds sales before the window opens: (date, channel, last name) each.
    void addSales(const QList<std::array<QString, 3>> &sales)
    {
        SalesDatabase seed(home);
        const qint64 type = seed.catalogue().addType(u"Logiciel"_s).value;
        const qint64 product = seed.catalogue().addProduct(u"Kado"_s).value;
        for (const auto &[date, channel, lastName] : sales) {
            Sale sale;
            sale[Sale::ReferenceVente] = u"R-"_s + lastName;
            sale[Sale::DateAchat] = date;
            sale[Sale::Partenaire] = channel;
            sale[Sale::Nom] = lastName;
            sale[Sale::Prenom] = u"Anne"_s;
            sale[Sale::EmailDuClient] = lastName.toLower() + u"@example.org"_s;
            sale[Sale::DesignationProduit] = QString::number(product);
            sale[Sale::TypeProduit] = QString::number(type);
            sale[Sale::PrixUnitEnDevise] = u"25.00"_s;
            sale[Sale::MonnaieVente] = u"EUR"_s;
            QVERIFY(seed.sales().addSale(sale));
        }
    }

    // Answers the next message box by clicking one of its buttons ("OK" or "Non"), and
    // keeps the text it showed in the list given.
    void answer(const char *buttonName, QStringList *into = nullptr)
    {
        const QString name = QString::fromLatin1(buttonName);
        interaction.answerNext([name, into](QDialog &box) {
            if (into)
                *into << messageOf(box);
            QTest::mouseClick(box.findChild<QWidget *>(name), Qt::LeftButton);
            return box.result();
        });
    }
};
