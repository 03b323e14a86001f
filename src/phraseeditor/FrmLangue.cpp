/*
 * Lets the user edit the application's phrases as key and text pairs in a two-column list. The
 * list starts from the start phrase file in the application folder, or from the phrase table when
 * that file is absent. Choosing a row copies its text into the edit line, and Modifier puts the
 * edited text back, marks the entry changed in bold and writes the whole list to the output file.
 * Initialiser refills the list from the phrase table without writing it. done() writes again when
 * m_changed is set, and Envoyer mails the written file.
 */
#include "FrmLangue.h"

#include "AccessibleName.h"
#include "AppContext.h"
#include "MailSender.h"
#include "MailSettings.h"
#include "PlainText.h"
#include "QuestionBox.h"
#include "SettingsStore.h"
#include "WindowButton.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Design sizes, in twips.
constexpr int WindowWidth = 7935;
constexpr int WindowHeight = 8025;
constexpr int BandHeight = 375;
constexpr int ButtonWidth = 1455;
constexpr int ButtonHeight = 450;

constexpr int KeyColumn = 0;
constexpr int TextColumn = 1;
// Each row's changed flag is stored on its key cell under this role, so entries() can read it back
// without a separate list.
constexpr int ChangedRole = Qt::UserRole;

const QString StartPhraseFile = u"defaut.lng"_s;
} // namespace

FrmLangue::FrmLangue(AppContext &ctx, SettingsStore &settings, const QString &applicationFolder,
                     QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings), m_folder(applicationFolder)
{
    setObjectName(u"FrmLangue"_s);
    WindowLook::makeToolWindow(this, WindowWidth, WindowHeight, /*onTop=*/false);
    const PhraseTable &phrases = ctx.phrases;

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 6, 6);
    WindowLook::addStrip(outer, this, 400);
    auto *column = new QVBoxLayout;
    outer->addLayout(column, 1);
    const int style = int(settings.get(Settings::Style));

    auto *band = PlainText::label(u"  "_s + phrases.LabelPhrases[Labels::Version] + u' ' +
                                      settings.get(Settings::LanguageName),
                                  this);
    band->setObjectName(u"AAAA"_s);
    band->setFrameShape(QFrame::StyledPanel);
    HookMinimumHeight(band, BandHeight);
    WindowLook::setBandStyle(band, style);
    column->addWidget(band);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"Liste"_s);
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->header()->setStretchLastSection(true);
    column->addWidget(m_list, 1);
    // Only the text column is copied into the edit line; a null current item, as when the list is
    // cleared, leaves the line as it was.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current)
            m_text->setText(current->text(TextColumn));
    });

    m_text = new QLineEdit(this);
    m_text->setObjectName(u"Saisie"_s);
    // Enter in the edit line does what the OK button does.
    connect(m_text, &QLineEdit::returnPressed, this, &FrmLangue::Modifier);
    column->addWidget(m_text);
    AccessibleName::set(m_list, phrases.LabelPhrases[Labels::PhraseList]); // "Liste des phrases"
    AccessibleName::set(m_text, phrases.newLabel(Labels::PhraseText));

    QHBoxLayout *buttons = WindowLook::addButtonBand(column, this, style);
    m_send = makeButton(u"Envoyer"_s, phrases.LabelPhrases[Labels::SendContribution],
                        &FrmLangue::Envoyer);
    buttons->addWidget(m_send);
    buttons->addStretch(1);
    m_init = makeButton(u"Init"_s, phrases.LabelPhrases[Labels::Reset], &FrmLangue::Initialiser);
    buttons->addWidget(m_init);
    m_ok = makeButton(u"OK"_s, phrases.LabelPhrases[Labels::Modify], &FrmLangue::Modifier);
    buttons->addWidget(m_ok);

    setTabOrder(m_list, m_text);
    setTabOrder(m_text, m_ok);
    setTabOrder(m_ok, m_init);
    setTabOrder(m_init, m_send);

    if (ctx.DressWindow)
        ctx.DressWindow(this);
    WindowLook::setCaption(this, phrases.MessagePhrases[Messages::PhraseEditorTitle]);

    // The start's phrase file as it lies, marks and all; the phrases in use without one.
    const QString startFile = QDir(m_folder).filePath(StartPhraseFile);
    std::optional<QList<PhraseEntry>> read;
    if (QFileInfo::exists(startFile))
        read = PhraseFile::readEntries(startFile);
    // A start file that readEntries cannot read, giving no value, falls back on the phrase table,
    // as a missing file does.
    fill(read ? *read : PhraseFile::entriesFromTable(ctx.phrases));
}

QWidget *FrmLangue::makeButton(const QString &name, const QString &caption,
                               void (FrmLangue::*handler)())
{
    // The handler is bound once per button; a null member pointer makes the button do nothing.
    QWidget *button = WindowButton::create(this, name, caption, [this, handler] {
        if (handler)
            (this->*handler)();
    });
    HookMinimumSize(button, ButtonWidth, ButtonHeight);
    return button;
}

void FrmLangue::fill(const QList<PhraseEntry> &entries)
{
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(entries.size());
    for (const PhraseEntry &entry : entries) {
        auto *item = new QTreeWidgetItem;
        showEntry(item, entry);
        items.append(item);
    }
    // The items are built first and added in one call; the key column is then sized to its longest
    // key, and the text column takes the rest as the stretched last section.
    m_list->addTopLevelItems(items);
    m_list->resizeColumnToContents(KeyColumn);
}

void FrmLangue::showEntry(QTreeWidgetItem *item, const PhraseEntry &entry)
{
    item->setText(KeyColumn, entry.key);
    item->setText(TextColumn, entry.text);
    item->setToolTip(TextColumn, PlainText::toolTip(entry.text));
    // The flag is kept both as data and as bold in both columns, so a changed entry stays marked
    // in the list and is passed on by entries().
    item->setData(KeyColumn, ChangedRole, entry.changed);
    for (int column : {KeyColumn, TextColumn}) {
        QFont font = item->font(column);
        font.setBold(entry.changed);
        item->setFont(column, font);
    }
}

QList<PhraseEntry> FrmLangue::entries() const
{
    QList<PhraseEntry> list;
    list.reserve(m_list->topLevelItemCount());
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        list.append({item->text(KeyColumn), item->text(TextColumn),
                     item->data(KeyColumn, ChangedRole).toBool()});
    }
    return list;
}

QString FrmLangue::outputPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(OutputName));
}

void FrmLangue::Modifier()
{
    QTreeWidgetItem *item = m_list->currentItem();
    // With no row selected, the edit is dropped and nothing is written.
    if (!item)
        return;
    // The key is kept from the row and only the text changes; the entry is marked changed even
    // when the text is the same.
    showEntry(item, {item->text(KeyColumn), m_text->text(), true});
    m_changed = true;
    // The whole list is written on each change, so after a change the output file holds every
    // entry as shown.
    writeFile();
}

void FrmLangue::Initialiser()
{
    // Rows from the phrase table replace every edit in the list; the file is left as it is, and
    // done() writes the refilled list only if an earlier Modifier set m_changed.
    fill(PhraseFile::entriesFromTable(m_ctx.phrases));
}

void FrmLangue::Envoyer()
{
    const QString path = outputPath();
    // Without an output file there is nothing to attach, so the dialog stays open.
    if (!QFileInfo::exists(path))
        return;
    if (m_ctx.mainWindow)
        m_ctx.mainWindow->showMinimized();
    accept(); // written once more when changed
    // The author's contact is kept as a "mailto:" link (the "AUTEUR" command opens it).
    const QUrl contact(m_settings.get(Settings::AuthorContact));
    OutgoingMail mail;
    // A "mailto:" contact gives its path part, the address without the scheme; any other value is
    // used whole.
    mail.recipientAddress = contact.scheme() == u"mailto"_s ? contact.path() : contact.toString();
    mail.subject = m_ctx.phrases.MessagePhrases[Messages::TranslationFor] + u' ' + ApplicationTitle;
    mail.attachmentPath = path;
    const MailStatus sent =
        MailSender(m_ctx, MailSettings::load(m_settings), parentWidget()).send(mail);
    // Only the statuses that needsShowing picks are reported; the others pass silently.
    if (MailSender::needsShowing(sent))
        QuestionBox(m_ctx).inform(sent.message.in(m_ctx.phrases));
}

bool FrmLangue::writeFile()
{
    const PhraseFileStatus written = PhraseFile::writeEntries(outputPath(), entries());
    if (!written) {
        // The storage's message names the file, then gives the system's description.
        const auto &values = written.message.values();
        // With exactly two values, the second one, the system's description, becomes the reason;
        // otherwise the whole message is used.
        const QString reason = values.size() == 2 ? values.back().in(m_ctx.phrases)
                                                  : written.message.in(m_ctx.phrases);
        QuestionBox(m_ctx).inform(m_ctx.phrases.MessagePhrases[Messages::PhraseFileNotWritten].arg(
            QDir::toNativeSeparators(outputPath()), reason));
    }
    return bool(written);
}

void FrmLangue::done(int result)
{
    // QDialog::done is reached on accept and on reject alike, so a changed list is written once
    // more whichever way the dialog closes.
    if (m_changed)
        writeFile();
    QDialog::done(result);
}
