/*
 * Builds the message and question box and sizes it to its content. The constructor lays the
 * controls out at design size and restores the last position, setMessage widens and heightens the
 * box for the text, and PrepareQuestion chooses the icon, captions and button sizes for the mode.
 * The two sizing steps keep their growth in separate fields, and applyBoxSize adds all of it
 * together, so either step may run again without undoing the other. The first button acts by mode,
 * the second rejects, and done saves the box's position however it closes.
 */
#include "FrmQuestion.h"

#include "AppContext.h"
#include "ControlFactory.h"
#include "Interaction.h"
#include "PlainText.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Design sizes and places, in twips.
constexpr int BoxWidth = 5205;
constexpr int BoxHeight = 2220;
constexpr int ButtonTop = 1560;
constexpr int ButtonWidth = 1455;
constexpr int ButtonHeight = 495;
constexpr int FirstButtonLeft = 1200;
constexpr int LoneButtonLeft = 2160;
constexpr int SecondButtonLeft = 3120;
constexpr int StripHeight = 2145;
constexpr int MessageLeft = 1200;
constexpr int MessageTop = 360;
constexpr int MessageWidth = 3855;
constexpr int MessageHeight = 975;
// The most of the screen a long message may take.
constexpr int ScreenShare = 90; // per cent
constexpr int MessageFontSize = 7;

bool isQuestionMode(QuestionMode mode)
{
    // Every mode but Information asks something and shows both buttons.
    return mode != QuestionMode::Information;
}

QIcon modeIcon(const QWidget *box, bool question)
{
    const QString themeName = question ? u"dialog-question"_s : u"dialog-information"_s;
    // The desktop theme's icon comes first, so the box matches the desktop's other dialogs.
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    // Qt's own drawn icons when the desktop has no theme.
    return box->style()->standardIcon(question ? QStyle::SP_MessageBoxQuestion
                                               : QStyle::SP_MessageBoxInformation);
}
} // namespace

FrmQuestion::FrmQuestion(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(u"FrmQuestion"_s);
    WindowLook::makeToolWindow(this, BoxWidth, BoxHeight, /*onTop=*/true);
    WindowLook::setBackground(this, QColor(224, 224, 224), /*withPicture=*/true);
    WindowLook::addLeftStrip(this, StripHeight);

    m_message = new QLabel(this);
    m_message->setObjectName(u"Message"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    WindowLook::place(m_message, MessageLeft, MessageTop, MessageWidth, MessageHeight);

    m_icon = new QLabel(this);
    m_icon->setObjectName(u"Icone"_s);
    WindowLook::place(m_icon, 600, 240, 480, 480);

    // Both buttons start at the first button's place; fitButtons moves them once the mode is
    // known.
    m_ok = makeButton(u"OK"_s, [this] { onFirstButton(); });
    // The second button only rejects, which leaves the answer at No.
    m_non = makeButton(u"Non"_s, [this] { reject(); });

    // The box comes back where the user last closed it.
    SettingsStore settings;
    // Without a saved position the box is centred.
    if (!WindowGeometry::restorePosition(this, settings, Settings::QuestionLeft,
                                         Settings::QuestionTop))
        WindowGeometry::centre(this);
    if (m_ctx.DressWindow)
        m_ctx.DressWindow(this);
    WindowLook::setCaption(this, ApplicationTitle);
    setButtonCaption(m_ok, m_ctx.phrases.LabelPhrases[Labels::Yes]);
    setButtonCaption(m_non, m_ctx.phrases.LabelPhrases[Labels::No]);
    // The message font is set after the dressing, so its smaller size is not overwritten.
    QFont messageFont = m_message->font();
    messageFont.setPointSize(MessageFontSize);
    m_message->setFont(messageFont);
    m_ok->setFocus();
}

QWidget *FrmQuestion::makeButton(const QString &name, std::function<void()> onClick)
{
    // Once a button has failed to load, later ones go straight to plain push buttons, so the two
    // buttons are never of mixed kinds.
    QWidget *button = m_plainButtons ? nullptr : ControlFactory::createButton(this);
    if (button) {
        ControlFactory::onClick(button, this, std::move(onClick));
    } else {
        m_plainButtons = true;
        auto *plain = new QPushButton(this);
        plain->setAutoDefault(false);
        connect(plain, &QPushButton::clicked, this, std::move(onClick));
        button = plain;
    }
    button->setObjectName(name);
    WindowLook::place(button, FirstButtonLeft, ButtonTop, ButtonWidth, ButtonHeight);
    return button;
}

void FrmQuestion::setButtonCaption(QWidget *button, const QString &caption)
{
    // Plain buttons are told apart by their type; any other button is the factory's control.
    if (auto *plain = qobject_cast<QPushButton *>(button))
        plain->setText(caption);
    else
        ControlFactory::setCaption(button, caption);
}

void FrmQuestion::setMessage(const QString &text)
{
    PlainText::setText(m_message, text);
    // The box is fitted after every new text, since its size depends on the text.
    fitMessage();
}

void FrmQuestion::fitMessage()
{
    // A long message widens the box for its longest word (a path, say), then makes it taller
    // for its lines, up to most of the screen, so that every message can be read in full.
    const QSize box(Twips::toPixels(BoxWidth, this), Twips::toPixels(BoxHeight, this));
    const QRect label(Twips::toPixels(MessageLeft, this), Twips::toPixels(MessageTop, this),
                      Twips::toPixels(MessageWidth, this), Twips::toPixels(MessageHeight, this));
    // With no screen yet, the limits are taken from a 1024 by 768 area.
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics(m_message->font());
    // Splitting on whitespace makes a path with no spaces a single word; each word's width gets
    // one average character added as a margin.
    int longestWord = 0;
    for (const QString &word :
         m_message->text().split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts))
        longestWord =
            std::max(longestWord, metrics.horizontalAdvance(word) + metrics.averageCharWidth());
    // For example, a 257-pixel label and a 400-pixel longest word give 143 extra pixels, unless
    // that would take the box past 90 per cent of the screen width. The upper bound is kept at
    // zero or more because std::clamp needs it to be no lower than the lower bound, which fails
    // when the box is already wider than that share.
    m_extraWidth = std::clamp(longestWord - label.width(), 0,
                              std::max(0, screenArea.width() * ScreenShare / 100 - box.width()));
    const int labelWidth = label.width() + m_extraWidth;
    // The height is measured at the widened width, so the wrapping matches what will be shown, and
    // it is capped against the screen height by the same rule.
    m_extraHeight = std::clamp(m_message->heightForWidth(labelWidth) - label.height(), 0,
                               std::max(0, screenArea.height() * ScreenShare / 100 - box.height()));
    applyBoxSize();
    // The buttons keep their x and drop by the added height, so they stay under the message.
    const int buttonTop = Twips::toPixels(ButtonTop, this) + m_extraHeight;
    m_ok->move(m_ok->x(), buttonTop);
    m_non->move(m_non->x(), buttonTop);
}

void FrmQuestion::fitButtons(bool question)
{
    // The buttons keep their design size, or grow to what their captions need at the font in
    // use. Growing, the first button keeps its place, the second moves right and the box
    // widens by as much, so the row stays centred under the message.
    const QSize design(Twips::toPixels(ButtonWidth, this), Twips::toPixels(ButtonHeight, this));
    QSize button = design.expandedTo(m_ok->minimumSizeHint());
    // A lone OK is sized by its own caption; the hidden second button still takes the same size.
    if (question)
        button = button.expandedTo(m_non->minimumSizeHint());
    const int growth = button.width() - design.width();
    // For example, a 97-pixel design width and a caption needing 120 give a growth of 23: two
    // buttons widen the box by 46, a lone one by 23.
    m_buttonsExtraWidth = question ? 2 * growth : growth;
    m_buttonsExtraHeight = button.height() - design.height();
    applyBoxSize();
    m_ok->resize(button);
    m_non->resize(button);
    const int buttonTop = Twips::toPixels(ButtonTop, this) + m_extraHeight;
    m_ok->move(buttonLeft(question ? FirstButtonLeft : LoneButtonLeft), buttonTop);
    // The second button shifts right by the first one's growth, so the gap between them keeps its
    // design width.
    m_non->move(buttonLeft(SecondButtonLeft) + growth, buttonTop);
}

void FrmQuestion::applyBoxSize()
{
    const QRect label(Twips::toPixels(MessageLeft, this), Twips::toPixels(MessageTop, this),
                      Twips::toPixels(MessageWidth, this), Twips::toPixels(MessageHeight, this));
    // The label also spans both kinds of extra width, so its centred text stays centred over the
    // wider box.
    m_message->setGeometry(label.x(), label.y(), label.width() + m_extraWidth + m_buttonsExtraWidth,
                           label.height() + m_extraHeight);
    const QSize size(Twips::toPixels(BoxWidth, this) + m_extraWidth + m_buttonsExtraWidth,
                     Twips::toPixels(BoxHeight, this) + m_extraHeight + m_buttonsExtraHeight);
    // Nothing is redrawn when the size has not changed.
    if (size == this->size())
        return;
    // A fixed size, so the user cannot resize the box.
    setFixedSize(size);
    // The soft light is drawn to the box's size.
    WindowLook::setBackground(this, QColor(224, 224, 224), /*withPicture=*/true);
}

int FrmQuestion::buttonLeft(int twips) const
{
    // The buttons stay centred under a widened message.
    return Twips::toPixels(twips, this) + m_extraWidth / 2;
}

QString FrmQuestion::message() const
{
    return m_message->text();
}

void FrmQuestion::PrepareQuestion(QuestionMode mode)
{
    m_mode = mode;
    const bool question = isQuestionMode(mode);
    // The icon is drawn square at the label's current pixel height.
    const int iconSize = m_icon->height();
    m_icon->setPixmap(modeIcon(this, question).pixmap(iconSize, iconSize));
    if (question) {
        m_non->show();
        // Captions are set before fitButtons, whose sizes come from the captions' size hints.
        setButtonCaption(m_ok, m_ctx.phrases.LabelPhrases[Labels::Yes]);
    } else {
        m_non->hide();
        // Information uses a literal OK rather than a phrase from the table.
        setButtonCaption(m_ok, u"OK"_s);
    }
    fitButtons(question);
    m_ok->show();
}

void FrmQuestion::onFirstButton()
{
    switch (m_mode) {
    case QuestionMode::Quit:
        // The answer is recorded even though the box is never accepted here, because endProgram
        // ends the event loops instead.
        m_answer = QuestionCode::Yes;
        endProgram();
        break;
    case QuestionMode::Close:
        // The main window's geometry is saved before the box accepts, so a confirmed close keeps
        // it.
        saveMainWindowGeometry();
        m_answer = QuestionCode::CloseConfirmed;
        accept();
        break;
    case QuestionMode::Information:
    case QuestionMode::Question:
        m_answer = QuestionCode::Yes;
        accept();
        break;
    }
}

void FrmQuestion::saveMainWindowGeometry()
{
    SettingsStore settings;
    WindowGeometry::saveMainWindow(m_ctx.mainWindow, settings);
}

// "Oui" to the quit question: every step that cannot be done is passed over, and the
// program ends whatever happened.
void FrmQuestion::endProgram()
{
    // Each step checks its own target: a main window that is not a QMainWindow, or that has no
    // menu bar, just skips the clearing.
    saveMainWindowGeometry();
    if (auto *main = qobject_cast<QMainWindow *>(m_ctx.mainWindow))
        if (auto *menu = qobject_cast<QMenuBar *>(main->menuWidget()))
            menu->clear();
    // The running marker is removed, so the next start does not find it.
    SettingsStore().remove(RunningMarkerApplication);
    UnhookMinimumSize(m_ctx.mainWindow);
    if (m_ctx.interaction)
        m_ctx.interaction->quit(0);
}

void FrmQuestion::done(int result)
{
    // However the box closes, it reopens at this place.
    SettingsStore settings;
    // Escape, closing the window and both buttons all arrive here through accept or reject.
    WindowGeometry::savePosition(this, settings, Settings::QuestionLeft, Settings::QuestionTop);
    QDialog::done(result);
}
