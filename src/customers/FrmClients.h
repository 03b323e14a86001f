#pragma once

#include <QDialog>
#include <QPoint>

#include <array>
#include <memory>
#include <optional>
#include <utility>

struct AppContext;
class CcLients;
class CProduitsClients;
class CommandMenus;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeView;
class SalesChangeFollower;
class SalesDatabase;
class SettingsStore;

// The customers window: the customers found in the sales, the address of the selected one
// in ten fields, and that customer's purchases with the document and the licence file
// attached to the selected one. "Valider" writes the address into every sale of the
// customer (found by the name, first name and e-mail as loaded) and the two files into the
// selected sale, in one transaction. The window follows every committed change of the base,
// its own and those of the windows opened over it.
class FrmClients : public QDialog
{
    Q_OBJECT
public:
    // The fields, in the order of Saisie 0 to 9.
    enum Field
    {
        Name,
        FirstName,
        Email,
        Company,
        Address1,
        Address2,
        Postcode,
        Town,
        State,
        Country,
        FieldCount
    };

    // menus: the command items of the two context menus; may be null (no menus).
    FrmClients(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
               CommandMenus *menus, QWidget *parent = nullptr);
    ~FrmClients() override;

    // Fills the lists and loads the first customer. A database that cannot be read is told
    // to the seller and gives false: the window is not to be shown.
    bool load();

    // Selection of a customer or a purchase (rows from 0).
    void selectCustomer(int row);
    void selectPurchase(int row);
    // "NP": the names first (true) or the first names first.
    void setNamesFirst(bool namesFirst);
    // The attachment buttons.
    void chooseDocument();
    void chooseLicence();
    void clearDocument();
    void clearLicence();
    // OK's click, or Enter in a field. True when the sales were written; false when a value
    // was missing or the base refused (the seller was told).
    bool Valider();
    // A mouse button released over one of the lists (screen coordinates).
    void customersMouseReleased(Qt::MouseButton button, const QPoint &screenPoint);
    void purchasesMouseReleased(Qt::MouseButton button, const QPoint &screenPoint);
    // A click in field i: the town and country pick lists show over their field.
    void fieldClicked(int i);
    void RendreInvisile();
    void EnableCustomerFields(bool flag);

    // What the commands of the context menus read.
    QLineEdit *Saisie(int i) const { return m_fields[size_t(i)]; }
    QComboBox *ListeCiv() const { return m_civility; }
    QComboBox *ListeVille() const { return m_towns; }
    QComboBox *ListePays() const { return m_countries; }
    QCheckBox *NP() const { return m_namesFirst; }
    QTreeView *Liste() const { return m_customerView; }
    QTreeView *Liste2() const { return m_purchaseView; }
    CcLients *customers() const { return m_customers; }
    CProduitsClients *purchases() const { return m_purchases; }
    QWidget *okButton() const { return m_ok; }
    QPushButton *DocumentA() const { return m_documentButton; }
    QPushButton *Licence() const { return m_licenceButton; }
    // The paths as the window shows them (chosen but maybe not saved yet).
    QString documentPath() const { return m_documentPath; }
    QString licencePath() const { return m_licencePath; }
    // -1 when none.
    int selectedCustomer() const;
    int selectedPurchase() const;
    QString selectedCustomerText() const;
    QString selectedProduct() const;
    // 0 when no purchase is selected.
    qint64 selectedSaleNumber() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void fillPickLists();
    bool reloadCustomers();
    // The base changed: the list is read again. The customer shown keeps its row, wherever
    // it sorts now, and the fields keep what is typed; after the window's own save, the
    // saved customer is selected and read again.
    void refreshFromBase();
    void setDocumentPath(const QString &path);
    void setLicencePath(const QString &path);
    void enableAttachments(bool flag);
    bool VerifierSaisie(int field, int message);
    void inform(const QString &text);

    AppContext &m_ctx;
    SettingsStore &m_settings;
    SalesDatabase &m_database;
    CommandMenus *m_menus;
    CcLients *m_customers;
    CProduitsClients *m_purchases;
    QTreeView *m_customerView = nullptr;
    QTreeView *m_purchaseView = nullptr;
    std::array<QLineEdit *, FieldCount> m_fields{};
    QComboBox *m_civility = nullptr;
    QComboBox *m_towns = nullptr;
    QComboBox *m_countries = nullptr;
    QCheckBox *m_namesFirst = nullptr;
    QPushButton *m_documentButton = nullptr;
    QPushButton *m_licenceButton = nullptr;
    QWidget *m_chooseDocument = nullptr;
    QWidget *m_chooseLicence = nullptr;
    QPushButton *m_clearDocument = nullptr;
    QPushButton *m_clearLicence = nullptr;
    QWidget *m_ok = nullptr;
    QString m_documentPath;
    QString m_licencePath;
    // The customer as loaded: the save finds the sales by these.
    QString m_loadedName, m_loadedFirstName, m_loadedEmail;
    // The names as read from the database; the purchases list reads them.
    QString CurrentCustomerName, CurrentCustomerFirstName;
    bool m_loading = false;
    // The first name and name just saved, while the save's change is shown.
    std::optional<std::pair<QString, QString>> m_savedNames;
    std::unique_ptr<SalesChangeFollower> m_changes;
};
