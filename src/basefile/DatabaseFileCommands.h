#pragma once

#include "DbFileStatus.h"
#include "DbStatus.h"

#include <QString>

struct AppContext;
class Progress;
class QDateTime;
class QWidget;
class SalesDatabase;

// The file menu's database commands. "NEW" offers a copy of the base, then empties the
// sales; "OPEN" replaces the base's content by that of another sales file, through the
// engine (never a file renamed over a base another program may have open); "SAVE" copies
// the base to another file. Before the sales are emptied or the base replaced, a dated
// safety copy goes into "Sauvegardes", and must be there and open. Every failure is shown
// in the message box and changes nothing. The long steps run in a progress window, off the
// window thread; a copy can be cancelled until it takes its name, which leaves everything
// as it was.
class DatabaseFileCommands
{
public:
    DatabaseFileCommands(AppContext &ctx, SalesDatabase &database, const QString &applicationFolder,
                         QWidget *parent = nullptr);

    void newBase();
    void openBase();
    void saveBase();

    // The file dialogs' filter: label 42, a blank and the application title, for "*.ven".
    QString filter() const;

private:
    // The chosen target of a copy, with ".ven" added when it has no extension; empty when
    // the dialog was closed without a choice.
    QString chooseCopyTarget();
    // Copies the base to a chosen file; false (after telling why) when it failed.
    bool copyBaseTo(const QString &path);
    // The safety copy named after when (path empty when there was no file), checked to be
    // there and open; the words to tell when it failed.
    DbStatus writeSafetyCopy(QString &path, const QDateTime &when, Progress &progress);
    // Replaces the base's content by the chosen file (opened with password).
    DbFileStatus replaceBase(const QString &chosen, const QString &password, const QDateTime &when,
                             Progress &progress);
    // Checks the chosen file, in the progress window.
    DbFileStatus checkChosen(const QString &chosen, const QString &password);
    // The caption of the progress windows.
    QString progressCaption() const;
    void inform(const QString &text);

    AppContext &m_ctx;
    SalesDatabase &m_database;
    QString m_applicationFolder;
    QWidget *m_parent;
};
