#pragma once

#include <QColor>
#include <QDialog>

#include <array>

struct AppContext;
class CProduits;
class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeView;
class SalesDatabase;
class SettingsStore;

// The products window: every product of Produits in its row colour. The selected product's
// name, kind of licence and version are edited in the boxes below the grid; colours are
// chosen on the grid's rows (the colour dialog or six predefined colours). Nothing reaches
// the database before "Valider", which writes every row in one transaction and refills the
// sales grid. Products are neither added nor deleted here.
class FrmProduits : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PredefinedColourCount = 6;
    static QColor predefinedColour(int i);

    FrmProduits(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                QWidget *parent = nullptr);

    // Fills the grid and the two lists and selects the first product. A product table that
    // cannot be read is told to the seller and gives false: the window is not to be shown.
    bool load();

    // The selection change: the colour button, the name, the licence and the version of a
    // row (from 0).
    void selectProduct(int row);
    // CoulSel's click: the colour dialog, from the button's colour, for the selected row.
    void chooseColour();
    // CoulDel(i)'s click.
    void usePredefinedColour(int i);
    // OK's click.
    void Valider();
    void EnableProductEditing(bool flag);

    // -1 when no row is selected.
    int selectedRow() const;
    CProduits *products() const { return m_products; }
    QTreeView *Liste() const { return m_list; }
    QLineEdit *SNom() const { return m_name; }
    QComboBox *SLicence() const { return m_licence; }
    QComboBox *SVersion() const { return m_version; }
    QToolButton *CoulSel() const { return m_colourButton; }
    QToolButton *CoulDel(int i) const { return m_predefined[size_t(i)]; }
    QWidget *okButton() const { return m_ok; }

private:
    void buildWidgets();
    void fillValueLists();
    void paintColourButton(QToolButton *button, const QColor &colour);
    void inform(const QString &text);

    AppContext &m_ctx;
    SettingsStore &m_settings;
    SalesDatabase &m_database;
    CProduits *m_products = nullptr;
    QTreeView *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_licence = nullptr;
    QComboBox *m_version = nullptr;
    QToolButton *m_colourButton = nullptr;
    QColor m_selectedColour;
    std::array<QToolButton *, PredefinedColourCount> m_predefined{};
    QWidget *m_ok = nullptr;
};
