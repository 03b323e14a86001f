/*
 * Builds phrase texts and turns them into words: a message id with its marker values, or several
 * texts joined one a line. Render walks the tree, rendering each value first and then filling its
 * message pattern, which comes from a loaded table or the built-in phrases.
 */
#include "PhraseText.h"

#include "PhraseTable.h"

PhraseText PhraseText::message(int id, std::initializer_list<PhraseText> values)
{
    PhraseText text;
    text.m_id = id;
    text.m_values.assign(values.begin(), values.end());
    return text;
}

PhraseText PhraseText::lines(std::initializer_list<PhraseText> texts)
{
    PhraseText text;
    text.m_id = Lines;
    text.m_values.assign(texts.begin(), texts.end());
    return text;
}

namespace {

template <typename PatternOf> QString render(const PhraseText &text, const PatternOf &patternOf)
{
    if (text.id() == -1)
        return text.french(); // a plain text is the same in every language
    QStringList values;
    values.reserve(qsizetype(text.values().size()));
    for (const PhraseText &value : text.values())
        values.append(render(value, patternOf));
    // Any negative id other than -1 here is Lines, so the rendered values are joined one a line.
    if (text.id() < 0)
        return values.join(u'\n');
    return fillMarkers(patternOf(text.id()), values);
}

} // namespace

QString PhraseText::in(const PhraseTable &phrases) const
{
    // A phrase file written before a message existed holds "-" or nothing in its place.
    return render(*this, [&phrases](int id) {
        // Ids at or past MessageCount get an empty string, so they too take the built-in phrase.
        const QString loaded =
            id < PhraseTable::MessageCount ? phrases.MessagePhrases[size_t(id)] : QString();
        return loaded.trimmed().isEmpty() || loaded == u"-" ? PhraseTable::builtInMessage(id)
                                                            : loaded;
    });
}

QString PhraseText::french() const
{
    // Render calls french() for a plain text, so this check ends that recursion.
    if (m_id == -1)
        return m_plain;
    return render(*this, [](int id) { return PhraseTable::builtInMessage(id); });
}

QString fillMarkers(const QString &pattern, const QStringList &values)
{
    QString result;
    result.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Only one digit is read: "%12" with values {"a"} gives "a2".
        if (c == u'%' && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            const int n = pattern.at(i + 1).digitValue();
            // %0, or a number past the values given, falls through and is copied as written.
            if (n >= 1 && n <= values.size()) {
                result += values.at(n - 1);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}
