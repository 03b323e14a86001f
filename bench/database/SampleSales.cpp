#include "SampleSales.h"

#include "SalesDatabase.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <random>

namespace {

struct Customer
{
    QString title, firstName, lastName, email, company, address1, address2, postcode, city,
        state, country, phone, language;
};

const QStringList FirstNames = {u"Anne"_qs, u"Luc"_qs, u"Marie"_qs, u"Jean"_qs, u"Élodie"_qs, u"Paul"_qs,
                                u"Sophie"_qs, u"Marc"_qs, u"Claire"_qs, u"Hugo"_qs, u"Léa"_qs, u"Thomas"_qs,
                                u"Julie"_qs, u"Nicolas"_qs, u"Camille"_qs, u"Pierre"_qs, u"Chloé"_qs,
                                u"Antoine"_qs, u"Emma"_qs, u"Louis"_qs};
const QStringList LastNames = {u"Martin"_qs, u"Bernard"_qs, u"Dubois"_qs, u"Thomas"_qs, u"Robert"_qs,
                               u"Richard"_qs, u"Petit"_qs, u"Durand"_qs, u"Leroy"_qs, u"Moreau"_qs,
                               u"Simon"_qs, u"Laurent"_qs, u"Lefèvre"_qs, u"Michel"_qs, u"Garcia"_qs,
                               u"David"_qs, u"Bertrand"_qs, u"Roux"_qs, u"Vincent"_qs, u"Fournier"_qs,
                               u"O'Neil"_qs, u"Morel"_qs, u"Girard"_qs, u"André"_qs, u"Mercier"_qs};
const QStringList Countries = {u"France"_qs, u"Belgique"_qs, u"Suisse"_qs, u"Canada"_qs, u"Luxembourg"_qs,
                               u"Allemagne"_qs, u"Espagne"_qs, u"Italie"_qs, u"Royaume-Uni"_qs,
                               u"États-Unis"_qs};
const QStringList Currencies = {u"EUR"_qs, u"EUR"_qs, u"EUR"_qs, u"CHF"_qs, u"CAD"_qs, u"USD"_qs, u"GBP"_qs};
const QStringList Titles = {u"M."_qs, u"Mme"_qs, u"Mlle"_qs, u" "_qs};
const QStringList TypeNames = {u"Logiciel"_qs, u"Utilitaire"_qs, u"Jeu"_qs, u"Police De Caractères"_qs,
                               u"Extension"_qs, u"Licence Site"_qs, u"Mise À Jour"_qs, u"Documentation"_qs};

QList<Customer> makeCustomers(std::mt19937 &random)
{
    auto pick = [&](const QStringList &list) { return list[int(random() % list.size())]; };
    QList<Customer> customers;
    for (int i = 0; i < 5000; ++i) {
        Customer c;
        c.firstName = pick(FirstNames);
        c.lastName = pick(LastNames);
        c.title = pick(Titles);
        c.email = u"%1.%2%3@exemple.fr"_qs.arg(c.firstName.toLower(), c.lastName.toLower()).arg(i);
        c.company = random() % 5 == 0 ? u"Société %1"_qs.arg(i) : u" "_qs;
        c.address1 = u"%1 rue de la Gare"_qs.arg(1 + random() % 200);
        c.address2 = random() % 4 == 0 ? u"Bâtiment %1"_qs.arg(char('A' + random() % 6)) : QString();
        c.postcode = u"%1"_qs.arg(10000 + random() % 89999);
        c.city = u"Ville %1"_qs.arg(random() % 400);
        c.state = random() % 3 == 0 ? u"Région %1"_qs.arg(random() % 20) : QString();
        c.country = pick(Countries);
        c.phone = u"0%1"_qs.arg(100000000 + random() % 899999999);
        c.language = random() % 4 == 0 ? u"English"_qs : u"Français"_qs;
        customers << c;
    }
    return customers;
}

} // namespace

bool buildSampleDatabase(SalesDatabase &db, int n)
{
    std::mt19937 random(20240601u + unsigned(n));
    if (db.types().value.isEmpty()) {
        for (const QString &name : TypeNames) {
            if (!db.addType(name))
                return false;
        }
    }
    if (db.products().value.isEmpty()) {
        for (int i = 1; i <= 50; ++i) {
            // Light row colours, as sellers choose them: each channel 195..250.
            const auto channel = [&random] { return qint64(195 + random() % 56); };
            const qint64 colour = channel() | channel() << 8 | channel() << 16;
            if (!db.addProduct(u"Produit %1"_qs.arg(i, 2, 10, QLatin1Char('0')), colour))
                return false;
        }
    }
    const QList<Customer> customers = makeCustomers(random);
    const QDate first(2015, 1, 1);
    const int days = int(first.daysTo(QDate(2024, 12, 31))) + 1;

    QList<Sale> batch;
    batch.reserve(10000);
    for (int i = 0; i < n; ++i) {
        const Customer &c = customers[int(random() % customers.size())];
        const int product = 1 + int(random() % 50);
        const QString currency = Currencies[int(random() % Currencies.size())];
        const int cents = 990 + int(random() % 20000);
        const bool web = random() % 5 != 0;
        Sale s;
        s[Sale::ReferenceVente] = u"R%1"_qs.arg(1000000 + i);
        s[Sale::NCompte] = u"123456"_qs;
        s[Sale::EmailDuClient] = c.email;
        s[Sale::EmailPublique] = u"ventes@editeur.fr"_qs;
        s[Sale::RefProduit] = u"P-%1"_qs.arg(product);
        s[Sale::DesignationProduit] = QString::number(product);
        s[Sale::PrixUnitaire] = u"%1,%2"_qs.arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
        s[Sale::MonnaieClient] = currency;
        s[Sale::PortPaye] = u"0"_qs;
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
        s[Sale::DateAchat] = first.addDays(std::max(0, day)).toString(u"yyyyMMdd");
        s[Sale::Heure] = u"%1:%2:%3"_qs.arg(random() % 24, 2, 10, QLatin1Char('0'))
                             .arg(random() % 60, 2, 10, QLatin1Char('0'))
                             .arg(random() % 60, 2, 10, QLatin1Char('0'));
        s[Sale::AdrIp] = u"192.0.%1.%2"_qs.arg(random() % 256).arg(random() % 256);
        s[Sale::NomMachine] = u"client-%1.fai.example.net"_qs.arg(random() % 100000);
        s[Sale::IpDerriereProxy] = u" "_qs;
        s[Sale::ScoringAchat] = QString::number(random() % 100);
        s[Sale::PourRuroded] = u" "_qs;
        s[Sale::AProposDuScoring] = u"Score calculé sur l'adresse et le pays"_qs;
        s[Sale::ProvenanceClient] = u"https://www.exemple.fr/produits/%1"_qs.arg(product);
        s[Sale::NavigateurClient] = u"Mozilla/5.0 (X11; Linux x86_64) Gecko/20100101 Firefox/115.0"_qs;
        s[Sale::PrixUnitEnDevise] = s[Sale::PrixUnitaire];
        s[Sale::PortPayeEnDevise] = u"0,00"_qs;
        s[Sale::MoyenDePaiement] = random() % 2 ? u"Carte bancaire"_qs : u"Virement"_qs;
        s[Sale::CompteAffilie] = u" "_qs;
        s[Sale::CommissionAffilies] = u"0,00"_qs;
        s[Sale::FraisTransaction] = u"%1,%2"_qs.arg(cents / 1000).arg(cents % 100, 2, 10, QLatin1Char('0'));
        s[Sale::NetARecevoir] = u"%1,%2"_qs.arg(cents * 9 / 1000).arg(cents % 100, 2, 10, QLatin1Char('0'));
        s[Sale::CiviliteClient] = c.title;
        s[Sale::AutreVendeur] = u" "_qs;
        s[Sale::MonnaieVente] = currency;
        s[Sale::Partenaire] = web ? u"1"_qs : u"0"_qs;
        s[Sale::TypeProduit] = QString::number(1 + (product - 1) % TypeNames.size());
        if (random() % 3 == 0)
            s[Sale::Licence] = u"/home/vendeur/licences/%1.key"_qs.arg(i);
        if (random() % 3 == 0)
            s[Sale::Document] = u"/home/vendeur/documents/facture-%1.pdf"_qs.arg(i);
        batch << s;
        if (batch.size() == 10000 || i == n - 1) {
            if (!db.addSales(batch))
                return false;
            batch.clear();
        }
    }
    return true;
}
