#pragma once

#include <QAction>
#include <QColor>

// One entry of the command bar. The same item may sit in several menus; Qt shares its
// caption, enabled and checked states between all of them.
class CommandItem : public QAction
{
    Q_OBJECT
public:
    enum class Style
    {
        Normal,
        Separator,
        Palette, // the item that opens the colour palette
        Check,   // toggles its check mark when picked
        Radio,   // checks itself and unchecks the other radio items of its menu
    };

    CommandItem(const QString &key, Style style, QObject *parent);

    // The command key ("NEW", "TRI:3", "FORECOLOUR:&H3399"); never changes.
    const QString &key() const { return m_key; }
    Style style() const { return m_style; }

    // Palette items draw a box of their colour.
    bool hasSwatch() const { return m_swatch.isValid(); }
    QColor swatch() const { return m_swatch; }
    void setSwatch(const QColor &colour);

private:
    QString m_key;
    Style m_style;
    QColor m_swatch;
};
