#pragma once

#include <QDialog>

#include <array>
#include <memory>

struct AppContext;
class LicenceParameters;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SettingsStore;

// The licence-generator window: starts the seller's own program for one sale, with up to
// nine of the sale's values, in the slots and order the user set (kept in the settings).
// The program is started without a shell, the parameter string as its single argument.
class FrmLicence : public QDialog
{
    Q_OBJECT
public:
    // values: the nine field values of the sale; customer and product: the titles.
    FrmLicence(AppContext &ctx, SettingsStore &settings, const QStringList &values,
               const QString &customer, const QString &product, QWidget *parent = nullptr);
    ~FrmLicence() override;

    // Where the window's sale comes from: the main window's grid or the
    // customers window's purchases.
    enum class Source
    {
        SalesGrid,
        Customers,
    };
    void setSource(Source source) { m_source = source; }
    Source source() const { return m_source; }

    // Refills the nine lists from the settings; gives the parameter string.
    QString AfficherListes();
    // The events.
    void slotTicked(int slot, bool ticked);
    void labelChosen(int slot, const QString &label);
    void chooseProgram();
    void Voir();
    // OK: starts the program, or says why not. The window stays open.
    void generate();

    QCheckBox *coix(int i) const { return m_boxes[size_t(i)]; }
    QComboBox *Liste(int i) const { return m_lists[size_t(i)]; }
    QPushButton *NomProg() const { return m_program; }
    QWidget *okButton() const { return m_ok; }
    QWidget *voirButton() const { return m_voir; }
    QString parameterString() const;

private:
    void buildWidgets(const QString &customer);
    QWidget *makeButton(QWidget *parent, const QString &caption, const char *name,
                        void (FrmLicence::*onClick)());
    void inform(const QString &text);

    AppContext &m_ctx;
    SettingsStore &m_settings;
    std::unique_ptr<LicenceParameters> m_parameters;
    std::array<QCheckBox *, 9> m_boxes{};
    std::array<QComboBox *, 9> m_lists{};
    QPushButton *m_program = nullptr;
    QWidget *m_ok = nullptr;
    QWidget *m_voir = nullptr;
    bool m_busy = false;
    Source m_source = Source::SalesGrid;
};
