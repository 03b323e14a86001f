#pragma once

#include "PrinterChoice.h"

#include "DbResult.h"
#include "EnvelopeLayout.h"

#include <QDialog>

#include <array>
#include <memory>

struct AppContext;
class QComboBox;
class QFrame;
class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QRadioButton;
class SalesDatabase;
class SettingsStore;

// The envelope window: a customer's address on one of five envelope sizes, at an offset in
// whole centimetres set while watching a scaled preview. In simple mode it prints the
// address shown; in multiple mode one envelope per customer, one page
// each, in one job. The envelope type and each type's offsets are kept in the settings.
//
// Whoever opens it fills the address first: ChargerAdresseVente for a sale,
// RechargerInfoEtiquette2 for a customer's fields; multiple mode also needs the customers
// (setCustomerSales).
class FrmEtiquette : public QDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        OneAddress,  // simple mode
        AllCustomers // multiple mode
    };
    FrmEtiquette(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                 Mode mode = Mode::AllCustomers, QWidget *parent = nullptr);
    ~FrmEtiquette() override;

    // The six lines from a customer's fields, each already trimmed by the caller; lines it
    // does not reach keep their blank.
    void RechargerInfoEtiquette2(const PostalAddress &address);
    // The six lines from a stored sale, trimmed; empty when the sale is gone. A failed read
    // is said and gives false.
    bool ChargerAdresseVente(qint64 saleNumber);
    // Multiple mode's envelopes: one per sale number, in this order, each with the address
    // stored in that sale (the customers list's rows).
    void setCustomerSales(const QList<qint64> &saleNumbers);
    // The printer chosen for the run; without one, the system's default. Each print and
    // preview starts from a fresh printer made of it.
    void setPrinterChoice(std::shared_ptr<const PrinterChoice> choice);

    // Selects an envelope type as a click on its option does.
    void selectType(int index);
    // The offset lists' choices, as a click on an item does.
    void chooseOffset(bool horizontal, int item);

    // Prints: one envelope, or after message 10 one per customer; then message 22.
    void print();
    // The same pages into a PDF file; false (and said) when it cannot be written.
    bool writePdf(const QString &path);
    // The pages the print would make now (one per envelope).
    DbResult<std::vector<PrintPage>> pages(int pageWidth);

    bool multipleMode() const { return m_printMode == Mode::AllCustomers; }
    EnvelopeLayout::Lines lines() const;
    QComboBox *horizontalList() const { return m_valH; }
    QComboBox *verticalList() const { return m_valV; }
    QFrame *envelope() const { return m_envelope; }
    QFrame *addressBlock() const { return m_pan; }
    QLabel *modeLabel() const { return m_mode; }

    // The operations the option and list clicks run.
    void CalculerPlace(int index);
    void PlacerAdresse(int index, int leftDefault, int topDefault, int previewPointSize, int width,
                       int height);
    void TaillerPolice(int pointSize);
    void RechargerListes(int width, int height);

private:
    void setLines(const EnvelopeLayout::Lines &lines);
    void layOutBlock();
    int storedType() const;
    int storedOffset(const QString &key, int index, int fallback) const;
    QSize currentSize() const;
    bool printOn(QPagedPaintDevice &device, QString *error);
    void chooseAndWritePdf();
    void preview();

    AppContext &m_ctx;
    SettingsStore &m_settings;
    Mode m_printMode;
    SalesDatabase &m_database;
    std::shared_ptr<const PrinterChoice> m_printerChoice = std::make_shared<PrinterChoice>();
    std::array<QRadioButton *, EnvelopeLayout::TypeCount> m_types{};
    std::array<QLabel *, EnvelopeLayout::LineCount> m_lines{};
    QFrame *m_area = nullptr;
    QFrame *m_envelope = nullptr;
    QFrame *m_pan = nullptr;
    QComboBox *m_valH = nullptr;
    QComboBox *m_valV = nullptr;
    QLabel *m_mode = nullptr;
    QList<qint64> m_customers;
    bool m_ready = false;
};
