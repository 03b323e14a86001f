#pragma once

#include "SaleDraft.h"

#include <QDialog>

struct AppContext;
class QCheckBox;
class SaleFieldGrid;
class SalesDatabase;
class SettingsStore;

// The sale form: a new sale typed by hand, or a stored sale loaded with loadSale() to be
// modified. The same field grid as the review window; "Valider" rewrites the loaded sale or
// adds a new one, and the box "Ruroded!" marks a sale made through the web shop. The close
// box leaves without saving; Escape does too, after asking when something was typed. Every
// closing stores the window's place.
class FrmVente : public QDialog
{
    Q_OBJECT
public:
    FrmVente(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
             QWidget *parent = nullptr);

    // Puts a stored sale into the form (RechargerInfoWorking). A sale that cannot be read is
    // told to the seller and gives false: the window is then not to be shown.
    bool loadSale(qint64 saleNumber);
    qint64 loadedSale() const { return m_loadedSale; }

    // The button's click, Enter in a field or in the product list.
    void Valider();
    // What the last "Valider" did; Stay without a message before any.
    const SaveResult &lastSave() const { return m_lastSave; }

    SaleFieldGrid *grid() const { return m_grid; }
    QWidget *okButton() const { return m_ok; }
    QCheckBox *VRuroded() const;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    AppContext &m_ctx;
    SettingsStore &m_settings;
    SalesDatabase &m_database;
    SaleFieldGrid *m_grid = nullptr;
    QWidget *m_ok = nullptr;
    // The sale the form was loaded from; 0 for a new sale.
    qint64 m_loadedSale = 0;
    SaveResult m_lastSave;
};
