/*
 * Maps each of the 45 columns of a Sale between its position and its stored name, and reads or
 * writes a field by name. Every lookup by name goes through columnIndex, a scan of columnNames()
 * that ignores case. So value and setValue accept any mix of upper and lower case, and they treat
 * an unknown name as absent rather than as an error.
 */
#include "Sale.h"

const std::array<const char *, Sale::ColumnCount> &Sale::columnNames()
{
    // Built once on first call. The order must match the Column enum, because columnName,
    // columnIndex and the SQL built from these names all treat a position in one as the same
    // position in the other.
    static const std::array<const char *, ColumnCount> names = {"NumVente",
                                                                "ReferenceVente",
                                                                "NCompte",
                                                                "EmailDuClient",
                                                                "EmailPublique",
                                                                "RefProduit",
                                                                "DesignationProduit",
                                                                "PrixUnitaire",
                                                                "MonnaieClient",
                                                                "PortPaye",
                                                                "Societe",
                                                                "Nom",
                                                                "Prenom",
                                                                "Adresse1",
                                                                "Adresse2",
                                                                "CodePostal",
                                                                "Ville",
                                                                "EtatProvince",
                                                                "Pays",
                                                                "Telephone",
                                                                "LangueDuClient",
                                                                "DateAchat",
                                                                "Heure",
                                                                "AdrIp",
                                                                "NomMachine",
                                                                "IpDerriereProxy",
                                                                "ScoringAchat",
                                                                "PourRuroded",
                                                                "AProposDuScoring",
                                                                "ProvenanceClient",
                                                                "NavigateurClient",
                                                                "PrixUnitEnDevise",
                                                                "PortPayeEnDevise",
                                                                "MoyenDePaiement",
                                                                "CompteAffilie",
                                                                "CommissionAffilies",
                                                                "FraisTransaction",
                                                                "NetARecevoir",
                                                                "CiviliteClient",
                                                                "AutreVendeur",
                                                                "MonnaieVente",
                                                                "Partenaire",
                                                                "TypeProduit",
                                                                "Licence",
                                                                "Document"};
    return names;
}

QString Sale::columnName(int column)
{
    // Any position out of range, including negatives and ColumnCount itself, gives a null text
    // instead of reading past the array.
    if (column < 0 || column >= ColumnCount)
        return {};
    // The names are plain ASCII, so the Latin-1 conversion leaves them unchanged.
    return QString::fromLatin1(columnNames()[column]);
}

int Sale::columnIndex(QStringView name)
{
    // A linear scan of at most 45 names: "numvente" and "NUMVENTE" both give 0, and "Numero" falls
    // through to -1.
    for (int i = 0; i < ColumnCount; ++i) {
        if (name.compare(QLatin1String(columnNames()[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Sale::value(QStringView name) const
{
    const int column = columnIndex(name);
    // An unknown name gives a null text, the same as a null column, so a caller cannot tell the
    // two apart through this method.
    return column < 0 ? QString() : fields[column];
}

bool Sale::setValue(QStringView name, const QString &text)
{
    const int column = columnIndex(name);
    // An unknown name leaves every field untouched and reports false.
    if (column < 0)
        return false;
    // The text is stored as given; a null text keeps the column null.
    fields[column] = text;
    return true;
}
