#include "DbText.h"

#include <QDir>

namespace {
const PhraseTable &builtInPhrases()
{
    static const PhraseTable builtIn = [] {
        PhraseTable phrases;
        phrases.LoadDefaultPhrases();
        return phrases;
    }();
    return builtIn;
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
    const QString &pattern = phrases.MessagePhrases[size_t(m_id)];
    // A phrase file written before the message existed holds no text for it.
    if ((pattern.trimmed().isEmpty() || pattern == u"-") && &phrases != &builtInPhrases())
        return defaultText();
    // One pass over the phrase: a path or an engine's text holding "%1" stays as it is.
    QString result;
    result.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' &&
            pattern[i + 1] <= u'9') {
            const auto index = size_t(pattern[i + 1].unicode() - u'1');
            if (index < m_arguments.size()) {
                result += m_arguments[index].text(phrases);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QString DbText::defaultText() const
{
    return text(builtInPhrases());
}
