#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class CommandItem;

// Which action a command key starts: exact keys first, then the key prefixes in the order
// they were added ("VERSION:TOOLS" is exact, so it wins over the language prefix
// "VERSION:"). Each subsystem adds its own keys; a key nobody added does nothing.
class CommandTable
{
public:
    using Handler = std::function<void(CommandItem &)>;

    void add(const QString &key, Handler handler);
    void add(std::initializer_list<QString> keys, const Handler &handler);
    void addPrefix(const QString &prefix, Handler handler);

    // Runs the key's action; false when no entry takes the key.
    bool run(CommandItem &item) const;
    bool handles(const QString &key) const;
    // What was added: the exact keys and the prefixes.
    QStringList keys() const { return m_exact.keys(); }
    QStringList prefixes() const;

private:
    const Handler *find(const QString &key) const;

    QHash<QString, Handler> m_exact;
    std::vector<std::pair<QString, Handler>> m_prefixes;
};
