#pragma once

#include "AppContext.h"
#include "DbStatus.h"
#include "SaleDraft.h"

#include <QWidget>

#include <array>
#include <functional>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class SalesDatabase;
class SettingsStore;

// The body the review window and the sale form share: the title band "AAAA" with the
// caption switch "VF"/"EN", the 39 captioned fields of a sale two per row in the scrolling
// area "SS", their input aids (lists laid over a field, the currency boxes of the amounts,
// the calendar of the date) and the bottom band "BBBB" with the product type panel "TT".
// The windows add their own buttons to the bottom band. What the fields hold goes in and
// out as one SaleDraft.
class SaleFieldGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FieldCount = 39;
    // The amounts, each with its currency box, in the order of the boxes.
    static constexpr std::array<int, 8> AmountFields{6, 8, 30, 31, 34, 35, 36, 38};
    // The fields that have an input aid.
    static constexpr int ProductField = 5;
    static constexpr int CustomerCurrencyField = 7;
    static constexpr int CityField = 15;
    static constexpr int CountryField = 17;
    static constexpr int DateField = 20;
    static constexpr int TitleField = 37;

    SaleFieldGrid(AppContext &ctx, SettingsStore &settings, QWidget *parent = nullptr);

    // The title band's text.
    void setTitle(const QString &text);
    QString title() const;
    // Width of the type panel in twips.
    void setTypePanelWidth(int twips);
    // A window's button at the right of the bottom band: a Tavimo button, or a plain push
    // button when the control cannot be loaded (the start-up reports that).
    QWidget *addButton(const QString &name, const QString &caption, std::function<void()> onClick);
    static void setButtonCaption(QWidget *button, const QString &caption);
    // The sale form's "Ruroded!" box, placed after the type panel; draft() reads it.
    QCheckBox *addShopSaleBox(const QString &caption);

    // Fills the type and product lists and the lists of titles, customer currencies, cities
    // and countries already typed. The first failure is returned; the lists it could not
    // read stay empty.
    DbStatus loadLists(SalesDatabase &database);
    // Selects a stored position of the type list; a position that is not there is ignored.
    void selectTypePosition(int position);

    // The captions: the labels of a notification layout, in proper case without colons.
    void setLabels(const OrderSlots &labels);
    // Runs the caption switch for the stored "VF" or "EN".
    void applyStoredCaptionLayout();
    // Clicks "VF" (0) or "EN" (1): stores the choice and relabels the fields with that
    // layout's labels; the texts typed so far stay.
    void switchCaptions(int button);

    void loadDraft(const SaleDraft &draft);
    SaleDraft draft() const;

    // Puts the focus on a field, or on the type list (SaveResult::TypeList).
    void focusField(int index);
    // Tells the seller how a save ended: a missing value shows its message and takes the
    // focus to its field; a save's message is shown and "OK" reloads the main window's
    // sales grid. True when the window is to close.
    bool reportSave(const SaveResult &result);
    // Hides every list laid over a field and the calendar.
    void RendreInvisile();
    // What the fields show now is what the window started with (hasChanges() is false).
    void markUnchanged();
    // Whether a field, the type, the currency or the "Ruroded!" box differs from then.
    bool hasChanges() const;
    // Shows the input aid of a field as a click on it does.
    void showFieldEditor(int index);
    // Shows the currency list over currency box k (0..7), as a click on it does.
    void showCurrencyEditor(int k);

    QLabel *Libelle(int i) const { return m_captions[size_t(i)]; }
    QLineEdit *Saisie(int i) const { return m_fields[size_t(i)]; }
    QLineEdit *SaisieMonnaie(int k) const { return m_currencyBoxes[size_t(k)]; }
    QToolButton *VersionL(int k) const { return m_versionButtons[size_t(k)]; }
    QComboBox *TypeProd() const { return m_typeList; }
    QComboBox *ListeProd() const { return m_productList; }
    QComboBox *ListeMonnaie() const { return m_currencyList; }
    QComboBox *ListeMonnaieClient() const { return m_customerCurrencyList; }
    QComboBox *ListeVille() const { return m_cityList; }
    QComboBox *ListePays() const { return m_countryList; }
    QComboBox *ListeCiv() const { return m_titleList; }
    QFrame *PanDate() const { return m_datePanel; }
    QCalendarWidget *Calendar1() const { return m_calendar; }
    // The box of the calendar's panel that takes a date typed on the keyboard.
    QLineEdit *PanDateSaisie() const { return m_dateTyping; }
    QScrollArea *SS() const { return m_scroll; }
    QCheckBox *VRuroded() const { return m_shopSaleBox; }

signals:
    // Enter in a field or in the product list: the window's "Valider".
    void validateRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildBands();
    void buildFields();
    void buildEditors();
    void layoutFields();
    static void centreCaption(QWidget *button);
    QComboBox *makeOverlayList(const QString &name);
    void placeOver(QWidget *editor, const QLineEdit *box, bool sameHeight);
    void placeDatePanel();
    void writeField(int index, const QString &text);
    void applyCurrencyRule(QComboBox *list, bool euroWhenEmpty);
    void copyCurrencyToBoxes(const QString &text);
    void showDatePanel();
    void closeDatePanel();
    void onDateChosen(QDate date);
    // A date typed on the keyboard: the first character starts it, Enter takes it (or
    // says that it is no date).
    void startDateTyping(const QString &first);
    void followTypedDate(const QString &text);
    void commitTypedDate();

    AppContext &m_ctx;
    SettingsStore &m_settings;

    QFrame *m_titleBand = nullptr;
    QLabel *m_titleText = nullptr;
    std::array<QToolButton *, 2> m_versionButtons{};
    QLabel *m_leftStrip = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QFrame *m_bottomBand = nullptr;
    QHBoxLayout *m_bottomRow = nullptr;
    QFrame *m_typePanel = nullptr;
    QLabel *m_typeCaption = nullptr;
    QComboBox *m_typeList = nullptr;
    QCheckBox *m_shopSaleBox = nullptr;
    QList<QWidget *> m_buttons;

    std::array<QLabel *, FieldCount> m_captions{};
    std::array<QLineEdit *, FieldCount> m_fields{};
    std::array<QLineEdit *, AmountFields.size()> m_currencyBoxes{};

    QComboBox *m_productList = nullptr;
    QComboBox *m_currencyList = nullptr;
    QComboBox *m_customerCurrencyList = nullptr;
    QComboBox *m_cityList = nullptr;
    QComboBox *m_countryList = nullptr;
    QComboBox *m_titleList = nullptr;
    QFrame *m_datePanel = nullptr;
    QLabel *m_datePanelCaption = nullptr;
    QLineEdit *m_dateTyping = nullptr;
    QCalendarWidget *m_calendar = nullptr;

    // Slot 39 as loaded: the currency the notification (or the stored sale) gave.
    QString m_saleCurrency;
    // What the window started with (markUnchanged).
    SaleDraft m_unchanged;
    // The button control could not be loaded: plain push buttons stand in.
    bool m_plainButtons = false;
};
