#pragma once

#include <QString>
#include <QStringView>

#include <array>

// One row of the table Ventes: its 45 columns by position, as stored. A null text stands
// for a null column; columns 0 (NumVente) and 42 (TypeProduit) are whole numbers kept here
// as their decimal text. Readers that need "nothing there" use isBlank(): null, an empty
// text and a single blank all mean the same.
struct Sale
{
    enum Column : int
    {
        NumVente,
        ReferenceVente,
        NCompte,
        EmailDuClient,
        EmailPublique,
        RefProduit,
        DesignationProduit,
        PrixUnitaire,
        MonnaieClient,
        PortPaye,
        Societe,
        Nom,
        Prenom,
        Adresse1,
        Adresse2,
        CodePostal,
        Ville,
        EtatProvince,
        Pays,
        Telephone,
        LangueDuClient,
        DateAchat,
        Heure,
        AdrIp,
        NomMachine,
        IpDerriereProxy,
        ScoringAchat,
        PourRuroded,
        AProposDuScoring,
        ProvenanceClient,
        NavigateurClient,
        PrixUnitEnDevise,
        PortPayeEnDevise,
        MoyenDePaiement,
        CompteAffilie,
        CommissionAffilies,
        FraisTransaction,
        NetARecevoir,
        CiviliteClient,
        AutreVendeur,
        MonnaieVente,
        Partenaire,
        TypeProduit,
        Licence,
        Document,
        ColumnCount
    };

    // The column names in their stored order.
    static const std::array<const char *, ColumnCount> &columnNames();
    static QString columnName(int column);
    // Position of a column named without regard to case; -1 when there is none.
    static int columnIndex(QStringView name);

    std::array<QString, ColumnCount> fields;

    QString &operator[](int column) { return fields.at(column); }
    const QString &operator[](int column) const { return fields.at(column); }
    // By name, without regard to case; an unknown name reads as a null text.
    QString value(QStringView name) const;
    bool setValue(QStringView name, const QString &text);

    qint64 number() const { return fields[NumVente].toLongLong(); }
    void setNumber(qint64 n) { fields[NumVente] = QString::number(n); }
    bool isBlank(int column) const { return fields.at(column).trimmed().isEmpty(); }

    friend bool operator==(const Sale &, const Sale &) = default;
};
