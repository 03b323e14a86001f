#pragma once

#include "SaleSearch.h"

#include <QDialog>

#include <array>

struct AppContext;
class cBugList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SettingsStore;

// The search window: each click of its button selects the next row of the sales grid
// whose ticked columns hold the typed word (at the start, at the end or anywhere), shown
// in green. The choices are stored as soon as they change. Closing the window gives the
// grid its usual selection colour back.
class FrmRecherche : public QDialog
{
    Q_OBJECT
public:
    FrmRecherche(AppContext &ctx, SettingsStore &settings, cBugList &list,
                 QWidget *parent = nullptr);

    // The button's click (Enter in the text box too).
    void Rechercher();

    QLineEdit *Saisie() const { return m_saisie; }
    QRadioButton *Options(int i) const { return m_options[size_t(i)]; }
    QCheckBox *OptRef(int i) const { return m_optRef[size_t(i)]; }
    QWidget *searchButton() const { return m_button; }
    int nextRow() const { return m_search.nextRow(); }

    void done(int result) override;

private:
    void showMessage(int message);
    void setButtonCaption(const QString &caption);
    SaleSearch::Where where() const;

    AppContext &m_ctx;
    SettingsStore &m_settings;
    cBugList &m_list;
    SaleSearch m_search;
    QLineEdit *m_saisie = nullptr;
    std::array<QRadioButton *, 3> m_options{};
    std::array<QCheckBox *, SaleSearch::ColumnCount> m_optRef{};
    QWidget *m_button = nullptr;
};
