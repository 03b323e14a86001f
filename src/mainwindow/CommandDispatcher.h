#pragma once

#include <QString>

class CommandItem;
class FrmMain;

// The one handler of every command of the menus: compares the picked item's key with the
// known keys, in a fixed order, and runs exactly one action.
class CommandDispatcher
{
public:
    explicit CommandDispatcher(FrmMain &window);

    void OnCommand(CommandItem &item);

private:
    void chooseFont();
    void storeFontFlag(const CommandItem &item);
    void sortBy(const QString &key);
    void showPanel(const CommandItem &item);
    void filterChannel(const QString &key);
    void setSize(const QString &key);
    void find();
    void deleteSale();
    void applyStyle(const QString &key);
    void chooseColour(const QString &key);
    void chooseCustomColour();
    void switchLanguage(const CommandItem &item);
    void contactAuthor();

    FrmMain &m_window;
};
