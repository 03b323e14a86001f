/*
 * Builds and runs a dialog that chooses which sale fields go, in which of nine slots, into the
 * parameter string of a licence generator, and then starts that generator. A LicenceParameters
 * object holds the sale's labels and values and writes every slot choice straight into the
 * settings. The widgets keep no state of their own: AfficherListes redraws all ticks and lists
 * from those settings after each change. generate checks the chosen program, builds a
 * LicenceLaunch (native or through wine) and asks the context's interaction object to start it.
 * Every refusal or failure is reported in a QuestionBox.
 */
#include "FrmLicence.h"

#include "AccessibleName.h"
#include "AppContext.h"
#include "Interaction.h"
#include "LicenceLaunch.h"
#include "LicenceParameters.h"
#include "PlainText.h"
#include "QuestionBox.h"
#include "SettingsStore.h"
#include "WindowButton.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int WindowWidth = 6600;
constexpr int WindowHeight = 6900;
constexpr int CaptionProgram = 10; // "Programme de génération des licences"
constexpr int CaptionShow = 11;    // "Voir les paramètres"
// The field labels, in field order.
constexpr std::array<int, 9> FieldLabels = {
    Labels::Reference,         Labels::ProductType, Labels::SaleDate,
    Labels::CustomerFirstLast, Labels::Email,       Labels::Product,
    Labels::Address,           Labels::GrossAmount, Labels::NetAmount};
} // namespace

// Labels come from FieldLabels through the phrase table, so the index of each label must match the
// index of its value in values. m_busy stays raised for the whole construction.
FrmLicence::FrmLicence(AppContext &ctx, SettingsStore &settings, const QStringList &values,
                       const QString &customer, const QString &product, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings)
{
    setObjectName(u"FrmLicence"_s);
    m_busy = true;
    QStringList labels;
    for (int index : FieldLabels)
        labels << ctx.phrases.LabelPhrases[index];
    // Must exist before buildWidgets, which reads the stored program path from it.
    m_parameters = std::make_unique<LicenceParameters>(settings, labels, values);
    WindowLook::makeToolWindow(this, WindowWidth, WindowHeight, /*onTop=*/true);
    buildWidgets(customer);
    // An optional hook, called after the widgets exist so that it can reach them.
    if (ctx.DressWindow)
        ctx.DressWindow(this);
    // This window's caption has no leading blanks: the title, two blanks, " :  " and the product.
    PlainText::setWindowTitle(this, ctx.phrases.LabelPhrases[Labels::GenerateALicence] +
                                        u"   :  "_s + product);
    // Ticks and fills the nine lists from the settings; the returned parameter string is not
    // needed here.
    AfficherListes();
    m_busy = false;
}

FrmLicence::~FrmLicence() = default;

// The lambda holds this dialog and the member pointer, so a click calls that member on this
// dialog.
QWidget *FrmLicence::makeButton(QWidget *parent, const QString &caption, const char *name,
                                void (FrmLicence::*onClick)())
{
    QWidget *button = WindowButton::create(parent, QString::fromLatin1(name), caption,
                                           [this, onClick] { (this->*onClick)(); });
    HookMinimumHeight(button, 450);
    return button;
}

// Lays out, top to bottom, the customer band, the program group, one grid row per slot, a stretch
// and the button band, then sets the tab order.
void FrmLicence::buildWidgets(const QString &customer)
{
    const PhraseTable &phrases = m_ctx.phrases;
    const int style = int(m_settings.get(Settings::Style));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    // The tooltip carries the full name because the band can be cut short.
    auto *band = PlainText::label(u"  "_s + customer, this);
    band->setObjectName(u"AAAA"_s);
    PlainText::setToolTip(band, customer);
    band->setFrameShape(QFrame::StyledPanel);
    HookMinimumHeight(band, 375);
    band->setMinimumWidth(1); // a long name is cut, not the window widened
    band->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    WindowLook::setBandStyle(band, style);
    outer->addWidget(band);

    auto *frame = new QGroupBox(phrases.CaptionPhrases[CaptionProgram], this);
    frame->setObjectName(u"Label1"_s);
    auto *frameLayout = new QVBoxLayout(frame);
    m_program = new QPushButton(frame);
    m_program->setObjectName(u"NomProg"_s);
    // Keeps the path button from becoming the dialog's default button when it takes focus.
    m_program->setAutoDefault(false);
    m_program->setStyleSheet(u"text-align: left; padding: 2px 4px;"_s);
    // With an Ignored width policy, a long path is cut instead of widening the window; the tooltip
    // shows it in full.
    m_program->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_program->setText(m_parameters->program());
    PlainText::setToolTip(m_program, m_parameters->program());
    connect(m_program, &QPushButton::clicked, this, &FrmLicence::chooseProgram);
    AccessibleName::set(m_program, phrases.CaptionPhrases[CaptionProgram]); // the path: its tooltip
    frameLayout->addWidget(m_program);
    outer->addWidget(frame);

    auto *grid = new QGridLayout;
    // Column 2, which holds the lists, takes all the extra width.
    grid->setColumnStretch(2, 1);
    for (int i = 0; i < LicenceParameters::SlotCount; ++i) {
        auto *number = new QLabel(u"%1)"_s.arg(i + 1), this);
        number->setObjectName(u"L%1"_s.arg(i));
        auto *box = new QCheckBox(this);
        box->setObjectName(u"coix%1"_s.arg(i));
        auto *list = new QComboBox(this);
        list->setObjectName(u"Liste%1"_s.arg(i));
        list->setMinimumContentsLength(24);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // clicked is emitted only for user clicks, so the setChecked calls in AfficherListes do
        // not come back here.
        connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) { slotTicked(i, ticked); });
        // activated is emitted only for a user choice; the list is captured so that its chosen
        // text can be read.
        connect(list, &QComboBox::activated, this,
                [this, i, list](int) { labelChosen(i, list->currentText()); });
        // Tools name the slot's tick and its list after the slot ("Paramètre 1").
        const QString slotName = phrases.newLabel(Labels::LicenceParameter).arg(i + 1);
        AccessibleName::set(box, slotName);
        AccessibleName::set(list, slotName);
        grid->addWidget(number, i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(list, i, 2);
        // Kept so that AfficherListes and the accessors can reach each slot's widgets by index.
        m_boxes[size_t(i)] = box;
        m_lists[size_t(i)] = list;
    }
    outer->addLayout(grid);
    outer->addStretch(1);

    QHBoxLayout *buttonRow = WindowLook::addButtonBand(outer, this, style);
    m_voir = makeButton(this, phrases.CaptionPhrases[CaptionShow], "Voir", &FrmLicence::Voir);
    m_ok = makeButton(this, phrases.LabelPhrases[Labels::GenerateLicence], "OK",
                      &FrmLicence::generate);
    buttonRow->addWidget(m_voir);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_ok);

    // Tab order: program, then each slot's tick followed by its list, then Voir, then OK.
    QWidget *previous = m_program;
    for (int i = 0; i < LicenceParameters::SlotCount; ++i) {
        setTabOrder(previous, m_boxes[size_t(i)]);
        setTabOrder(m_boxes[size_t(i)], m_lists[size_t(i)]);
        previous = m_lists[size_t(i)];
    }
    setTabOrder(previous, m_voir);
    setTabOrder(m_voir, m_ok);
}

// Saves and restores m_busy, so that a call made during construction leaves the flag raised. For
// each slot it sets the tick, enables the list only when the slot is in use, and rebuilds the
// items from choices.
QString FrmLicence::AfficherListes()
{
    const bool wasBusy = m_busy;
    m_busy = true;
    for (int i = 0; i < LicenceParameters::SlotCount; ++i) {
        const bool used = m_parameters->inUse(i);
        m_boxes[size_t(i)]->setChecked(used);
        m_lists[size_t(i)]->setEnabled(used);
        m_lists[size_t(i)]->clear();
        m_lists[size_t(i)]->addItems(m_parameters->choices(i));
        // Index 0 is the slot's own label, which choices puts first, so the list shows the current
        // choice, or an empty item when there is none.
        m_lists[size_t(i)]->setCurrentIndex(0);
    }
    m_busy = wasBusy;
    return m_parameters->parameterString();
}

QString FrmLicence::parameterString() const
{
    return m_parameters->parameterString();
}

// All lists are redrawn because taking a slot out of use clears its label, which then becomes
// available in the other lists.
void FrmLicence::slotTicked(int slot, bool ticked)
{
    m_parameters->setInUse(slot, ticked);
    AfficherListes();
}

// Choosing the empty item stores an empty label and so undoes the choice. The redraw makes the
// other lists drop or regain that label.
void FrmLicence::labelChosen(int slot, const QString &label)
{
    m_parameters->setLabel(slot, label);
    if (!m_busy)
        AfficherListes();
}

void FrmLicence::chooseProgram()
{
    const QString chosen = m_ctx.interaction->chooseOpenFile(
        this, m_ctx.phrases.CaptionPhrases[CaptionProgram], m_parameters->program(),
        m_ctx.phrases.newLabel(Labels::AllExecutables));
    // An empty result is taken as a cancel.
    if (chosen.isEmpty())
        return; // cancelled: the previous program stays
    // Saved to the settings at once, before any generation.
    m_parameters->setProgram(chosen);
    m_program->setText(chosen);
    PlainText::setToolTip(m_program, chosen);
}

void FrmLicence::Voir()
{
    const QString parameters = AfficherListes();
    // OK stays hidden while the message is up and is shown again once inform returns.
    m_ok->hide();
    inform(m_ctx.phrases.MessagePhrases[Messages::LicenceParameters] + u"\r\n\r\n"_s + parameters);
    m_ok->show();
}

// Checks in this order: the path is not empty and names a file; a .exe suffix, in any case, needs
// wine on PATH; any other file must be executable. Each of these refusals shows the same message.
void FrmLicence::generate()
{
    const QString program = m_parameters->program().trimmed();
    const QFileInfo file(program);
    if (program.isEmpty() || !file.isFile()) {
        inform(m_ctx.phrases.MessagePhrases[Messages::LicenceProgramMissing]);
        return;
    }
    // Computed only after the path check passes; this also redraws the lists.
    const QString parameters = AfficherListes();
    LicenceLaunch launch;
    if (file.suffix().compare(u"exe", Qt::CaseInsensitive) == 0) {
        // A Windows program runs through wine, when there is one.
        const QString wine = QStandardPaths::findExecutable(u"wine"_s);
        if (wine.isEmpty()) {
            inform(m_ctx.phrases.MessagePhrases[Messages::LicenceProgramMissing]);
            return;
        }
        launch = LicenceLaunch::throughWine(wine, file.absoluteFilePath(), parameters);
    } else {
        if (!file.isExecutable()) {
            inform(m_ctx.phrases.MessagePhrases[Messages::LicenceProgramMissing]);
            return;
        }
        launch = LicenceLaunch::native(file.absoluteFilePath(), parameters);
    }
    const bool started =
        m_ctx.interaction->startProgram(launch.program, launch.arguments, launch.environment);
    // The message quotes the trimmed path as it was stored.
    if (!started)
        inform(m_ctx.phrases.MessagePhrases[Messages::ProgramNotStarted].arg(program));
}

void FrmLicence::inform(const QString &text)
{
    // Each message uses a new QuestionBox built on the context.
    QuestionBox(m_ctx).inform(text);
}
