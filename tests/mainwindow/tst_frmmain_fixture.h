#pragma once

// A main window over a scratch application folder and settings, answered by a script.

#include "AppContext.h"
#include "FrmMain.h"
#include "SalesDatabase.h"
#include "ScratchFolder.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

struct MainWindowFixture
{
    QString home = freshScratchHome();
    ScriptedInteraction interaction;
    AppContext ctx;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<SalesDatabase> database;
    std::unique_ptr<FrmMain> window;

    // An empty application folder and settings store.
    MainWindowFixture()
    {
        settings = std::make_unique<SettingsStore>();
        settings->remove(ApplicationTitle);
        settings->remove(RunningMarkerApplication);
        ctx.phrases.LoadDefaultPhrases();
        ctx.interaction = &interaction;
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
        const qint64 type = seed.addType(u"Logiciel"_s).value;
        const qint64 product = seed.addProduct(u"Kado"_s).value;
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
            QVERIFY(seed.addSale(sale));
        }
    }

    // Answers the next message box by clicking one of its buttons ("OK" or "Non"), and
    // keeps the text it showed.
    void answer(const char *buttonName, QStringList *shown = nullptr)
    {
        const QString name = QString::fromLatin1(buttonName);
        interaction.answerNext([name, shown](QDialog &box) {
            if (shown)
                *shown << box.findChild<QWidget *>(u"Message"_s)->property("text").toString();
            QTest::mouseClick(box.findChild<QWidget *>(name), Qt::LeftButton);
            return box.result();
        });
    }
};
