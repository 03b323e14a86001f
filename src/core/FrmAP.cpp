/*
 * Builds the about box, a fixed tool window laid out in twips, whose link strip is watched through
 * the dialog's own event filter and opens the web site read from the settings. showAbout builds
 * the box on the stack, runs it modally through the context's interaction and destroys it when
 * that returns.
 */
#include "FrmAP.h"

#include "AppContext.h"
#include "Interaction.h"
#include "SettingsStore.h"
#include "WindowLook.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
// Design sizes and places, in twips.
constexpr int BoxWidth = 6120;
constexpr int BoxHeight = 2370;
constexpr int StripHeight = 2295;
constexpr int TitleFontSize = 14;

// The link strip's tag: an underline under the title while the pointer is over it.
const QString LinkTag = QString(36, u'_');
} // namespace

FrmAP::FrmAP(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(u"FrmAP"_s);
    WindowLook::makeToolWindow(this, BoxWidth, BoxHeight, /*onTop=*/false);
    WindowLook::setBackground(this, Qt::white, /*withPicture=*/false);
    WindowLook::addLeftStrip(this, StripHeight);

    auto *title = new QLabel(this);
    title->setObjectName(u"Titre"_s);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    // The motto comes from the context's phrase table, so the title follows the phrases loaded at
    // run time.
    title->setText(ApplicationTitle + u" : "_s + m_ctx.phrases.MessagePhrases[Messages::Motto]);
    WindowLook::place(title, 600, 240, 5300, 1300);

    m_link = new QLabel(this);
    m_link->setObjectName(u"Ss"_s);
    m_link->setTextFormat(Qt::PlainText);
    m_link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_link->setCursor(Qt::PointingHandCursor);
    // The box filters the label's events itself, so the label needs no subclass of its own.
    m_link->installEventFilter(this);
    WindowLook::place(m_link, 600, 1560, 5300, 450);

    if (m_ctx.DressWindow)
        m_ctx.DressWindow(this);
    WindowLook::setCaption(this, m_ctx.phrases.MessagePhrases[Messages::AboutTitle]);
    // After the window's dressing, which gives every control the chosen font.
    QFont titleFont = title->font();
    titleFont.setPointSize(TitleFontSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
}

void FrmAP::showAbout(AppContext &ctx, QWidget *parent)
{
    FrmAP box(ctx, parent);
    // With no interaction set, the box is built and dropped without ever being shown.
    if (ctx.interaction)
        ctx.interaction->runModal(box);
}

bool FrmAP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link) {
        switch (event->type()) {
        case QEvent::Enter:
            // Entering shows the underscore row and leaving clears it, so the strip is blank at
            // rest.
            m_link->setText(LinkTag);
            break;
        case QEvent::Leave:
            m_link->clear();
            break;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Only a left-button release still inside the strip opens the site, so pressing and
            // then dragging out of the strip does nothing.
            if (mouse->button() == Qt::LeftButton &&
                m_link->rect().contains(mouse->position().toPoint()))
                openWebSite();
            break;
        }
        default:
            break;
        }
    }
    // Events are always passed on, so the label keeps its normal handling as well.
    return QDialog::eventFilter(watched, event);
}

void FrmAP::openWebSite()
{
    // The address is read on each click, so a changed setting works without reopening the box;
    // strict parsing rejects malformed input, and a value with no scheme, such as a bare host
    // name, is not opened.
    const QUrl site(SettingsStore().get(Settings::AuthorWebSite).trimmed(), QUrl::StrictMode);
    if (site.isValid() && !site.scheme().isEmpty() && m_ctx.interaction)
        m_ctx.interaction->openUrl(site);
}
