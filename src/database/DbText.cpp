#include "DbText.h"

#include "PhraseText.h"

#include <QDir>

namespace {

// The message with its arguments filled in, each phrase taken from patternOf(id).
template <typename PatternOf> QString render(const DbText &message, const PatternOf &patternOf)
{
    QStringList values;
    values.reserve(qsizetype(message.arguments().size()));
    for (const DbText &argument : message.arguments()) {
        values.append(argument.id() == DbMessage::None ? argument.defaultText()
                                                       : render(argument, patternOf));
    }
    // One pass over the phrase: a path or an engine's text holding "%1" stays as it is.
    return fillMarkers(patternOf(int(message.id())), values);
}

} // namespace

DbText DbText::path(const QString &path)
{
    return DbText(DbMessage::QuotedName, {QDir::toNativeSeparators(path)});
}

bool DbText::mentions(DbMessage id) const
{
    if (m_id == id)
        return true;
    for (const DbText &argument : m_arguments) {
        if (argument.mentions(id))
            return true;
    }
    return false;
}

QString DbText::text(const PhraseTable &phrases) const
{
    if (m_id == DbMessage::None)
        return m_literal;
    // A phrase file written before the message existed holds "-" or nothing in its place.
    return render(*this, [&phrases](int id) {
        const QString &loaded = phrases.MessagePhrases[size_t(id)];
        return loaded.trimmed().isEmpty() || loaded == u"-" ? PhraseTable::builtInMessage(id)
                                                            : loaded;
    });
}

QString DbText::defaultText() const
{
    if (m_id == DbMessage::None)
        return m_literal;
    return render(*this, [](int id) { return PhraseTable::builtInMessage(id); });
}
