#pragma once

#include <QString>

class CommandRegistry;
class SalesDatabase;
class cBugList;

// What the selected row of the sales grid allows: the status bar's text and the commands
// that act on one sale ("MODIF", "SUPPR", "GENERERLICENCE", "CREERETIQUETTE", "ENVOIDOC",
// "ENVOILICENCE"). Worked out again after every change of the selection and after every
// refill, so that no command ever acts on a row that is gone.
class RowActions
{
public:
    RowActions(const cBugList &grid, CommandRegistry &commands, SalesDatabase &database);

    // Sets the commands' states for the selected row and gives the status bar's text
    // (empty when no row is selected).
    QString update();
    // A click on the window's own background: only a new sale can be made.
    void updateForBackground();

private:
    bool fileSendable(qint64 saleNumber, bool licence) const;

    const cBugList &m_grid;
    CommandRegistry &m_commands;
    SalesDatabase &m_database;
};
