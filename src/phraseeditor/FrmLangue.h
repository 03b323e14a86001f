#pragma once

#include "PhraseFile.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class SettingsStore;

// The phrase editor: every phrase with its key, the selected one's text edited in the box
// below. "Modifier" (or Enter in the box) puts the text into the list, marks the phrase as
// changed (bold) and writes the whole list to "langue.def" in the application folder;
// closing the window writes it once more after a change. The phrases in use do not change:
// only a language file loaded later changes them. A file that cannot be written is told,
// and the list keeps every change. "Envoyer" sends the file to the author.
class FrmLangue : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *OutputName = "langue.def";

    FrmLangue(AppContext &ctx, SettingsStore &settings, const QString &applicationFolder,
              QWidget *parent = nullptr);

    // "Modifier", or Enter in the text box.
    void Modifier();
    // "Initialiser": the list built again from the phrases in use.
    void Initialiser();
    // "Envoyer": "langue.def", when written, sent to the author through the mail settings'
    // way of sending, the main window minimised and the editor closed first.
    void Envoyer();

    QTreeWidget *Liste() const { return m_list; }
    QLineEdit *Saisie() const { return m_text; }
    QWidget *okButton() const { return m_ok; }
    QWidget *initButton() const { return m_init; }
    QWidget *sendButton() const { return m_send; }
    bool isChanged() const { return m_changed; }
    // The list as it stands, in order.
    QList<PhraseEntry> entries() const;
    QString outputPath() const;

    void done(int result) override;

private:
    QWidget *makeButton(const QString &name, const QString &caption, void (FrmLangue::*handler)());
    void fill(const QList<PhraseEntry> &entries);
    void showEntry(QTreeWidgetItem *item, const PhraseEntry &entry);
    bool writeFile();

    AppContext &m_ctx;
    SettingsStore &m_settings;
    QString m_folder;
    QTreeWidget *m_list = nullptr;
    QLineEdit *m_text = nullptr;
    QWidget *m_ok = nullptr;
    QWidget *m_init = nullptr;
    QWidget *m_send = nullptr;
    bool m_changed = false;
};
