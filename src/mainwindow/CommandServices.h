#pragma once

#include <QString>

struct AppContext;
class CommandRegistry;
class MonthRibbon;
class QFrame;
class QWidget;
class SalesChangeFollower;
class SalesDatabase;
class SettingsStore;
class cBugList;

// What the commands need of the main window. Each feature declares its commands against
// it, so that none of them includes the main window's class (FrmMain implements it).
class CommandServices
{
public:
    virtual AppContext &context() const = 0;
    virtual SettingsStore &settings() const = 0;
    virtual SalesDatabase &database() const = 0;
    // Where "Langues" and "aide" lie.
    virtual QString applicationFolder() const = 0;
    virtual CommandRegistry &commands() const = 0;

    // The parent of the commands' windows; the chosen font, colours and style apply to it.
    virtual QWidget &parentWindow() = 0;
    virtual cBugList &salesList() const = 0;
    virtual MonthRibbon *monthRibbon() const = 0;
    virtual QFrame *ribbonPanel() const = 0;
    virtual QFrame *statusPanel() const = 0;
    virtual void setStatusText(const QString &text) = 0;
    // The ribbon panel's height, in twips.
    virtual void setRibbonHeight(int twips) = 0;
    virtual void showHelp(bool shown) = 0;

    // The grid again, as it is chosen.
    virtual void RefreshSalesGrid() = 0;
    // Another channel (0 other sales, 1 the shop's, 2 all) or sort key ("TRI:1".."TRI:7"),
    // stored for the next start; the grid follows.
    virtual void chooseChannel(int channel) = 0;
    virtual void chooseSort(const QString &sortKey) = 0;
    // The base's committed changes in the grid now (they show by themselves a moment
    // later), and a Hold on them for a burst of changes.
    virtual void showSalesChanges() = 0;
    virtual SalesChangeFollower &salesChanges() = 0;
    // The year a month's filter uses; showYear makes another one that (the one the chart
    // was left on) and shows it in the year list.
    virtual QString year() const = 0;
    virtual void showYear(const QString &year) = 0;

protected:
    virtual ~CommandServices() = default;
};
