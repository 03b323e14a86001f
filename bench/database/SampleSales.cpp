/*
 * Generates the sample from one seeded Mersenne Twister, so every value depends on the order of
 * draws: product colours, then the customer pool, then each sale's fields. The colours are drawn
 * only when the products table is empty, so a file that already has products gets different
 * customers and sales for the same n. The 5 000 customers are drawn first and sales pick among
 * them with repetition, so one buyer's name, address and e-mail recur across many sales. Sales go
 * to the sales store in batches of 10 000.
 */
#include "SampleSales.h"

#include "SalesDatabase.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// One made-up buyer: each sale drawn for it copies these fields, so they agree across its sales.
struct Customer
{
    QString title, firstName, lastName, email, company, address1, address2, postcode, city, state,
        country, phone, language;
};

const QStringList FirstNames = {u"Anne"_s,   u"Luc"_s,    u"Marie"_s,   u"Jean"_s,    u"Élodie"_s,
                                u"Paul"_s,   u"Sophie"_s, u"Marc"_s,    u"Claire"_s,  u"Hugo"_s,
                                u"Léa"_s,    u"Thomas"_s, u"Julie"_s,   u"Nicolas"_s, u"Camille"_s,
                                u"Pierre"_s, u"Chloé"_s,  u"Antoine"_s, u"Emma"_s,    u"Louis"_s};
const QStringList LastNames = {
    u"Martin"_s, u"Bernard"_s, u"Dubois"_s,   u"Thomas"_s, u"Robert"_s,  u"Richard"_s,  u"Petit"_s,
    u"Durand"_s, u"Leroy"_s,   u"Moreau"_s,   u"Simon"_s,  u"Laurent"_s, u"Lefèvre"_s,  u"Michel"_s,
    u"Garcia"_s, u"David"_s,   u"Bertrand"_s, u"Roux"_s,   u"Vincent"_s, u"Fournier"_s, u"O'Neil"_s,
    u"Morel"_s,  u"Girard"_s,  u"André"_s,    u"Mercier"_s};
const QStringList Countries = {u"France"_s,      u"Belgique"_s,  u"Suisse"_s,  u"Canada"_s,
                               u"Luxembourg"_s,  u"Allemagne"_s, u"Espagne"_s, u"Italie"_s,
                               u"Royaume-Uni"_s, u"États-Unis"_s};
const QStringList Currencies = {u"EUR"_s, u"EUR"_s, u"EUR"_s, u"CHF"_s,
                                u"CAD"_s, u"USD"_s, u"GBP"_s};
const QStringList Titles = {u"M."_s, u"Mme"_s, u"Mlle"_s, u" "_s};
const QStringList TypeNames = {
    u"Logiciel"_s,  u"Utilitaire"_s,   u"Jeu"_s,         u"Police De Caractères"_s,
    u"Extension"_s, u"Licence Site"_s, u"Mise À Jour"_s, u"Documentation"_s};

QList<Customer> makeCustomers(std::mt19937 &random)
{
    // The modulo turns a draw into an index from 0 to size-1: with 20 first names, a draw of 45
    // gives index 5, "Paul".
    auto pick = [&](const QStringList &list) { return list[int(random() % list.size())]; };
    QList<Customer> customers;
    for (int i = 0; i < 5000; ++i) {
        Customer c;
        c.firstName = pick(FirstNames);
        c.lastName = pick(LastNames);
        c.title = pick(Titles);
        c.email = u"%1.%2%3@exemple.fr"_s.arg(c.firstName.toLower(), c.lastName.toLower()).arg(i);
        // One customer in five has a company; the rest hold a single space, not an empty string.
        c.company = random() % 5 == 0 ? u"Société %1"_s.arg(i) : u" "_s;
        c.address1 = u"%1 rue de la Gare"_s.arg(1 + random() % 200);
        c.address2 = random() % 4 == 0 ? u"Bâtiment %1"_s.arg(char('A' + random() % 6)) : QString();
        // Postcodes fall in 10000..99998.
        c.postcode = u"%1"_s.arg(10000 + random() % 89999);
        c.city = u"Ville %1"_s.arg(random() % 400);
        c.state = random() % 3 == 0 ? u"Région %1"_s.arg(random() % 20) : QString();
        c.country = pick(Countries);
        // A leading zero before 100000000..999999998 gives ten digits.
        c.phone = u"0%1"_s.arg(100000000 + random() % 899999999);
        c.language = random() % 4 == 0 ? u"English"_s : u"Français"_s;
        customers << c;
    }
    return customers;
}

} // namespace

bool buildSampleDatabase(SalesDatabase &db, int n)
{
    // Adding n to the seed gives each sales count its own sequence.
    std::mt19937 random(20240601u + unsigned(n));
    // Types are added only to an empty table, numbered by the database in this order.
    if (db.catalogue().types().value.isEmpty()) {
        for (const QString &name : TypeNames) {
            if (!db.catalogue().addType(name))
                return false;
        }
    }
    if (db.catalogue().products().value.isEmpty()) {
        for (int i = 1; i <= 50; ++i) {
            // Light row colours, as sellers choose them: each channel 195..250.
            const auto channel = [&random] { return qint64(195 + random() % 56); };
            // Bits 0-7, 8-15 and 16-23 each hold one channel: 200, 210 and 220 in those places
            // give 14471880.
            const qint64 colour = channel() | channel() << 8 | channel() << 16;
            // Names run "Produit 01" to "Produit 50", padded to two digits.
            if (!db.catalogue().addProduct(u"Produit %1"_s.arg(i, 2, 10, QChar(u'0')), colour))
                return false;
        }
    }
    const QList<Customer> customers = makeCustomers(random);
    const QDate first(2015, 1, 1);
    // Both ends count: 2015-01-01 to 2024-12-31 is 3653 days.
    const int days = int(first.daysTo(QDate(2024, 12, 31))) + 1;

    QList<Sale> batch;
    batch.reserve(10000);
    for (int i = 0; i < n; ++i) {
        // Drawn with repetition, so a customer may have no sales or many.
        const Customer &c = customers[int(random() % customers.size())];
        const int product = 1 + int(random() % 50);
        const QString currency = Currencies[int(random() % Currencies.size())];
        // 990..20989 cents, written below as 9,90 to 209,89.
        const int cents = 990 + int(random() % 20000);
        // A draw that is not a multiple of 5 marks a web-shop sale, four in five.
        const bool web = random() % 5 != 0;
        Sale s;
        s[Sale::ReferenceVente] = u"R%1"_s.arg(1000000 + i);
        s[Sale::NCompte] = u"123456"_s;
        s[Sale::EmailDuClient] = c.email;
        s[Sale::EmailPublique] = u"ventes@editeur.fr"_s;
        s[Sale::RefProduit] = u"P-%1"_s.arg(product);
        s[Sale::DesignationProduit] = QString::number(product);
        // Comma decimals: 1234 cents become "12,34".
        s[Sale::PrixUnitaire] = u"%1,%2"_s.arg(cents / 100).arg(cents % 100, 2, 10, QChar(u'0'));
        s[Sale::MonnaieClient] = currency;
        s[Sale::PortPaye] = u"0"_s;
        s[Sale::Societe] = c.company;
        s[Sale::Nom] = c.lastName;
        s[Sale::Prenom] = c.firstName;
        s[Sale::Adresse1] = c.address1;
        s[Sale::Adresse2] = c.address2;
        s[Sale::CodePostal] = c.postcode;
        s[Sale::Ville] = c.city;
        s[Sale::EtatProvince] = c.state;
        s[Sale::Pays] = c.country;
        s[Sale::Telephone] = c.phone;
        s[Sale::LangueDuClient] = c.language;
        // Sales are entered as they happen: the dates follow the numbers over ten years, with
        // one sale in twenty entered late (an old e-mail imported, a sale typed in afterwards).
        const int day = int(qint64(i) * days / n) - (random() % 20 == 0 ? int(random() % 60) : 0);
        // std::max stops a late sale near the start from falling before the first day: with n =
        // 100000, sale 50000 gets day 50000·3653/100000 = 1826, less up to 59 when late.
        s[Sale::DateAchat] = first.addDays(std::max(0, day)).toString(u"yyyyMMdd");
        s[Sale::Heure] = u"%1:%2:%3"_s.arg(random() % 24, 2, 10, QChar(u'0'))
                             .arg(random() % 60, 2, 10, QChar(u'0'))
                             .arg(random() % 60, 2, 10, QChar(u'0'));
        s[Sale::AdrIp] = u"192.0.%1.%2"_s.arg(random() % 256).arg(random() % 256);
        s[Sale::NomMachine] = u"client-%1.fai.example.net"_s.arg(random() % 100000);
        s[Sale::IpDerriereProxy] = u" "_s;
        s[Sale::ScoringAchat] = QString::number(random() % 100);
        s[Sale::PourRuroded] = u" "_s;
        s[Sale::AProposDuScoring] = u"Score calculé sur l'adresse et le pays"_s;
        s[Sale::ProvenanceClient] = u"https://www.exemple.fr/produits/%1"_s.arg(product);
        s[Sale::NavigateurClient] =
            u"Mozilla/5.0 (X11; Linux x86_64) Gecko/20100101 Firefox/115.0"_s;
        s[Sale::PrixUnitEnDevise] = s[Sale::PrixUnitaire];
        s[Sale::PortPayeEnDevise] = u"0,00"_s;
        s[Sale::MoyenDePaiement] = random() % 2 ? u"Carte bancaire"_s : u"Virement"_s;
        s[Sale::CompteAffilie] = u" "_s;
        s[Sale::CommissionAffilies] = u"0,00"_s;
        // Units come from cents/1000 and decimals from cents%100: 1234 gives "1,34"; the net below
        // gives 1234·9/1000 = 11, so "11,34".
        s[Sale::FraisTransaction] =
            u"%1,%2"_s.arg(cents / 1000).arg(cents % 100, 2, 10, QChar(u'0'));
        s[Sale::NetARecevoir] =
            u"%1,%2"_s.arg(cents * 9 / 1000).arg(cents % 100, 2, 10, QChar(u'0'));
        s[Sale::CiviliteClient] = c.title;
        s[Sale::AutreVendeur] = u" "_s;
        s[Sale::MonnaieVente] = currency;
        s[Sale::Partenaire] = web ? u"1"_s : u"0"_s;
        // Types cycle over the 8 names: product 9 gives 1 + 8 % 8 = 1.
        s[Sale::TypeProduit] = QString::number(1 + (product - 1) % TypeNames.size());
        if (random() % 3 == 0)
            s[Sale::Licence] = u"/home/vendeur/licences/%1.key"_s.arg(i);
        if (random() % 3 == 0)
            s[Sale::Document] = u"/home/vendeur/documents/facture-%1.pdf"_s.arg(i);
        batch << s;
        // The last sale flushes a partial batch: n = 25000 writes 10000, 10000, then 5000.
        if (batch.size() == 10000 || i == n - 1) {
            if (!db.sales().addSales(batch))
                return false;
            batch.clear();
        }
    }
    return true;
}
