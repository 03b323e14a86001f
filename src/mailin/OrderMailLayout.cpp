/*
 * Holds the two label tables used to cut values out of a notification's text, one for the French
 * form (code "VF") and one for the English (code "US"). Each table has one label pair per slot:
 * the label a value follows and the label that ends it. A slot number names the same field in both
 * tables, so it means the same thing whichever table is used. Both tables are function-local
 * statics built once on first use; forCode() picks one by its code and isAmountSlot() marks the
 * slots that hold money.
 */
#include "OrderMailLayout.h"

#include <utility>

using namespace Qt::StringLiterals;

// Takes the code and the table by value and moves them into the members.
OrderMailLayout::OrderMailLayout(QString code, std::array<LabelPair, SlotCount> labels)
    : m_code(std::move(code)), m_labels(std::move(labels))
{
}

// Six labels only ever end a value: "SI PROBLEME", "QUANTITE", "DIVERS POUR VOUS",
// "MESSAGE POUR VOUS", "VOTRE EMAIL PRIVEE" and "LIBELLE TARIF" (and their English twins),
// so the data after them (quantity, the customer's message...) are never taken.
const OrderMailLayout &OrderMailLayout::french()
{
    // Most end labels are the next slot's start label, so the slots chain down the notification:
    // slot 0 runs from REFERENCE VENTE to VOTRE COMPTE N°, where slot 1 begins. The chain breaks
    // where the notification has a field no slot takes: slot 3 ends at SI PROBLEME while slot 4
    // starts at REF PRODUIT ACHETE. The spaces before each colon are part of the label text.
    static const OrderMailLayout layout(
        u"VF"_s, {{
                     {u"REFERENCE VENTE     :"_s, u"VOTRE COMPTE N\u00B0     :"_s}, // 0
                     {u"VOTRE COMPTE N\u00B0     :"_s, u"EMAIL DU CLIENT     :"_s}, // 1
                     {u"EMAIL DU CLIENT     :"_s, u"VOTRE EMAIL PUBLIQUE:"_s},      // 2
                     {u"VOTRE EMAIL PUBLIQUE:"_s, u"SI PROBLEME         :"_s},      // 3
                     {u"REF PRODUIT ACHETE  :"_s, u"DESIGNATION PRODUIT :"_s},      // 4
                     {u"DESIGNATION PRODUIT :"_s, u"QUANTITE            :"_s},      // 5
                     {u"PRIX UNITAIRE REF.  :"_s, u"MONNAIE DU CLIENT   :"_s},      // 6
                     {u"MONNAIE DU CLIENT   :"_s, u"PORT PAYE           :"_s},      // 7
                     {u"PORT PAYE           :"_s, u"SOCIETE             :"_s},      // 8
                     {u"SOCIETE             :"_s, u"NOM                 :"_s},      // 9
                     {u"NOM                 :"_s, u"PRENOM              :"_s},      // 10
                     {u"PRENOM              :"_s, u"ADRESSE 1           :"_s},      // 11
                     {u"ADRESSE 1           :"_s, u"ADRESSE 2           :"_s},      // 12
                     {u"ADRESSE 2           :"_s, u"CODE POSTAL         :"_s},      // 13
                     {u"CODE POSTAL         :"_s, u"VILLE               :"_s},      // 14
                     {u"VILLE               :"_s, u"ETAT/PROVINCE       :"_s},      // 15
                     {u"ETAT/PROVINCE       :"_s, u"PAYS                :"_s},      // 16
                     {u"PAYS                :"_s, u"TELEPHONE           :"_s},      // 17
                     {u"TELEPHONE           :"_s, u"LANGUE DU CLIENT    :"_s},      // 18
                     {u"LANGUE DU CLIENT    :"_s, u"DATE (JJ/MM/AAAA)   :"_s},      // 19
                     {u"DATE (JJ/MM/AAAA)   :"_s, u"HEURE               :"_s},      // 20
                     {u"HEURE               :"_s, u"DIVERS POUR VOUS    :"_s},      // 21
                     {u"ADR. IP DU CLIENT   :"_s, u"NOM DE MACHINE      :"_s},      // 22
                     {u"NOM DE MACHINE      :"_s, u"IP DERRIERE PROXY   :"_s},      // 23
                     {u"IP DERRIERE PROXY   :"_s, u"SCORING DE L'ACHAT  :"_s},      // 24
                     {u"SCORING DE L'ACHAT  :"_s, u"MESSAGE POUR VOUS   :"_s},      // 25
                     {u"POUR RURODED        :"_s, u"VOTRE EMAIL PRIVEE  :"_s},      // 26
                     {u"A PROPOS DU SCORING :"_s, u"PROVENANCE CLIENT   :"_s},      // 27
                     {u"PROVENANCE CLIENT   :"_s, u"NAVIGATEUR CLIENT   :"_s},      // 28
                     {u"NAVIGATEUR CLIENT   :"_s, u"PRIX UNIT EN DEVISE :"_s},      // 29
                     {u"PRIX UNIT EN DEVISE :"_s, u"PORT PAYE EN DEVISE :"_s},      // 30
                     {u"PORT PAYE EN DEVISE :"_s, u"MOYEN DE PAIEMENT   :"_s},      // 31
                     {u"MOYEN DE PAIEMENT   :"_s, u"COMPTE AFFILIE      :"_s},      // 32
                     {u"COMPTE AFFILIE      :"_s, u"COMMISSION AFFILIES :"_s},      // 33
                     {u"COMMISSION AFFILIES :"_s, u"FRAIS TRANSACTION   :"_s},      // 34
                     {u"FRAIS TRANSACTION   :"_s, u"NET A RECEVOIR      :"_s},      // 35
                     {u"NET A RECEVOIR      :"_s, u"CIVILITE CLIENT     :"_s},      // 36
                     {u"CIVILITE CLIENT     :"_s, u"AUTRE(S) VENDEUR(S) :"_s},      // 37
                     {u"AUTRE(S) VENDEUR(S) :"_s, u"PRODUIT TARIF #     :"_s},      // 38
                     {u"PRODUIT TARIF #     :"_s, u"LIBELLE TARIF       :"_s},      // 39
                 }});
    // A reference to the one static table; C++ runs its initialisation once, even when several
    // threads make the first call together.
    return layout;
}

const OrderMailLayout &OrderMailLayout::english()
{
    // Same slot order as french(), with the English notification's labels and their own, shorter
    // padding: "PURCHASE #        :" sits in slot 0 just as "REFERENCE VENTE     :" does in the
    // French table.
    static const OrderMailLayout layout(
        u"US"_s, {{
                     {u"PURCHASE #        :"_s, u"YOUR ACCOUNT #    :"_s},  // 0
                     {u"YOUR ACCOUNT #    :"_s, u"CUSTOMER EMAIL    :"_s},  // 1
                     {u"CUSTOMER EMAIL    :"_s, u"VENDOR EMAIL      :"_s},  // 2
                     {u"VENDOR EMAIL      :"_s, u"IF PROBLEM EMAIL  :"_s},  // 3
                     {u"PRODUCT #         :"_s, u"PRODUCT NAME      :"_s},  // 4
                     {u"PRODUCT NAME      :"_s, u"QUANTITY          : "_s}, // 5
                     {u"REF UNIT PRICE    :"_s, u"CUSTOMER CURRENCY :"_s},  // 6
                     {u"CUSTOMER CURRENCY :"_s, u"SHIPPING&HANDLING :"_s},  // 7
                     {u"SHIPPING&HANDLING :"_s, u"COMPANY           :"_s},  // 8
                     {u"COMPANY           :"_s, u"LASTNAME          :"_s},  // 9
                     {u"LASTNAME          :"_s, u"FIRSTNAME         :"_s},  // 10
                     {u"FIRSTNAME         :"_s, u"ADDRESS 1         :"_s},  // 11
                     {u"ADDRESS 1         :"_s, u"ADDRESS 2         :"_s},  // 12
                     {u"ADDRESS 2         :"_s, u"POSTAL CODE       :"_s},  // 13
                     {u"POSTAL CODE       :"_s, u"CITY              :"_s},  // 14
                     {u"CITY              :"_s, u"STATE/PROVINCE    :"_s},  // 15
                     {u"STATE/PROVINCE    :"_s, u"COUNTRY           :"_s},  // 16
                     {u"COUNTRY           :"_s, u"PHONE             :"_s},  // 17
                     {u"PHONE             :"_s, u"CUSTOMER LANGUAGE :"_s},  // 18
                     {u"CUSTOMER LANGUAGE :"_s, u"DATE (DD/MM/YYYY) :"_s},  // 19
                     {u"DATE (DD/MM/YYYY) :"_s, u"TIME              :"_s},  // 20
                     {u"TIME              :"_s, u"MISC. FOR VENDOR  :"_s},  // 21
                     {u"CUSTOMER IP ADDR. :"_s, u"CUSTOMER DNS IP   :"_s},  // 22
                     {u"CUSTOMER DNS IP   :"_s, u"FORWARDED FOR     :"_s},  // 23
                     {u"FORWARDED FOR     :"_s, u"PURCHASE SCORING  :"_s},  // 24
                     {u"PURCHASE SCORING  :"_s, u"MESSAGE FOR YOU   :"_s},  // 25
                     {u"FOR RURODED       :"_s, u"VENDOR BCC EMAIL  :"_s},  // 26
                     {u"ABOUT SCORING     :"_s, u"CUSTOMER REFERER  :"_s},  // 27
                     {u"CUSTOMER REFERER  :"_s, u"HTTP USER AGENT   :"_s},  // 28
                     {u"HTTP USER AGENT   :"_s, u"UNIT PRICE IN CUR.:"_s},  // 29
                     {u"UNIT PRICE IN CUR.:"_s, u"S&H IN CURRENCY   :"_s},  // 30
                     {u"S&H IN CURRENCY   :"_s, u"PAYMENT TYPE      :"_s},  // 31
                     {u"PAYMENT TYPE      :"_s, u"AFFILIATE ACCOUNT :"_s},  // 32
                     {u"AFFILIATE ACCOUNT :"_s, u"AFFILIATE EARNS   :"_s},  // 33
                     {u"AFFILIATE EARNS   :"_s, u"PROCESSING FEE    :"_s},  // 34
                     {u"PROCESSING FEE    :"_s, u"TO BE PAID        :"_s},  // 35
                     {u"TO BE PAID        :"_s, u"CUSTOMER GENDER   :"_s},  // 36
                     {u"CUSTOMER GENDER   :"_s, u"OTHER VENDOR(S)   :"_s},  // 37
                     {u"OTHER VENDOR(S)   :"_s, u"PRODUCT PRICE #   :"_s},  // 38
                     {u"PRODUCT PRICE #   :"_s, u"PRICE DESCRIPTION :"_s},  // 39
                 }});
    return layout;
}

const OrderMailLayout &OrderMailLayout::forCode(QStringView code)
{
    // Only the exact code "VF" gives the French table; "US", an empty code or any unknown one
    // gives the English.
    return code == u"VF" ? french() : english();
}

bool OrderMailLayout::isAmountSlot(int slot)
{
    // Slots holding money, the same in both tables: 8 shipping paid, 30 and 31 unit price and
    // shipping in the customer's currency, 34 affiliate commission, 35 transaction fee, 36 net to
    // receive and 38 other vendors. Any other number, negative or past the last slot included,
    // gives false.
    switch (slot) {
    case 8:
    case 30:
    case 31:
    case 34:
    case 35:
    case 36:
    case 38:
        return true;
    default:
        return false;
    }
}
