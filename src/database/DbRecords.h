#pragma once

#include <QString>

#include <optional>

// Rows of the small tables and of the customer queries, as the windows read them.

// One row of Produits. Licence and Version are null for a product never edited and a
// single blank once cleared.
struct Product
{
    qint64 number = 0;            // NProd
    QString name;                 // Nom
    std::optional<qint64> colour; // CouleurLigne: red + 256 × green + 65536 × blue
    QString licence;              // Licence
    QString version;              // Version

    // Red 225, green 237, blue 226: the row colour of a new product.
    static constexpr qint64 DefaultColour = 225 + 256 * 237 + 65536 * 226;
    friend bool operator==(const Product &, const Product &) = default;
};

// One row of TypeProduit.
struct ProductType
{
    qint64 number = 0; // NTProd
    QString name;      // Nom
    friend bool operator==(const ProductType &, const ProductType &) = default;
};

// One customer of the customers list: a distinct (first name, name) pair of Ventes.
struct CustomerName
{
    QString firstName; // Prenom
    QString lastName;  // Nom
    friend bool operator==(const CustomerName &, const CustomerName &) = default;
};

// One purchase of a customer: the sale and its product number as stored.
struct Purchase
{
    qint64 saleNumber = 0; // NumVente
    QString productKey;    // DesignationProduit
    friend bool operator==(const Purchase &, const Purchase &) = default;
};
