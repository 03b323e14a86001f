/*
 * Resolves a command key to its handler in two stages: a hash of whole keys, then a list of
 * prefixes scanned in the order they were added, where the first match wins.
 */
#include "CommandTable.h"

#include "CommandItem.h"

void CommandTable::add(const QString &key, Handler handler)
{
    // QHash::insert replaces an existing entry, so adding a key twice keeps only the last handler.
    m_exact.insert(key, std::move(handler));
}

void CommandTable::add(std::initializer_list<QString> keys, const Handler &handler)
{
    for (const QString &key : keys)
        add(key, handler);
}

void CommandTable::addPrefix(const QString &prefix, Handler handler)
{
    // Prefixes are not deduplicated. Of two overlapping prefixes, the one added first is tried
    // first.
    m_prefixes.emplace_back(prefix, std::move(handler));
}

const CommandTable::Handler *CommandTable::find(const QString &key) const
{
    if (const auto exact = m_exact.constFind(key); exact != m_exact.constEnd())
        return &exact.value();
    for (const auto &[prefix, handler] : m_prefixes) {
        if (key.startsWith(prefix))
            return &handler;
    }
    return nullptr;
}

bool CommandTable::handles(const QString &key) const
{
    return find(key) != nullptr;
}

QStringList CommandTable::prefixes() const
{
    QStringList list;
    for (const auto &entry : m_prefixes)
        list << entry.first;
    return list;
}

bool CommandTable::run(CommandItem &item) const
{
    const Handler *handler = find(item.key());
    if (!handler)
        return false;
    (*handler)(item);
    return true;
}
