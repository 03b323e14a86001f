#pragma once

#include <QString>

#include <optional>

// Which sales the main grid lists.
struct SalesFilter
{
    int month = 12;  // 0..11 for January..December, 12 for every month
    QString year;    // four digits; only used when month is 0..11
    int channel = 2; // 0 other sales, 1 Ruroded sales, 2 all

    bool operator==(const SalesFilter &) const = default;
};

// One sale as the main grid shows it, with its type's and product's names already looked
// up. Texts are as stored except where noted.
struct GridSale
{
    qint64 number = 0;   // NumVente
    QString reference;   // ReferenceVente
    QString typeName;    // TypeProduit's Nom, trimmed, proper case; empty when none or missing
    QString date;        // DateAchat as stored ("yyyymmdd")
    QString lastName;    // Nom
    QString firstName;   // Prenom
    QString email;       // EmailDuClient
    QString productKey;  // DesignationProduit trimmed (the NProd as text)
    QString productName; // Produits' Nom; empty when not found
    QString address; // Adresse1, Adresse2, CodePostal, Ville, EtatProvince, Pays joined by blanks
    QString grossAmount;                 // PrixUnitEnDevise
    QString netAmount;                   // NetARecevoir
    QString currency;                    // MonnaieVente
    std::optional<qint64> productColour; // the product's CouleurLigne, when found and set
};
