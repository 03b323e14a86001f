#pragma once

#include <QString>
#include <QStringList>
#include <concepts>
#include <initializer_list>
#include <vector>

struct PhraseTable;

// A text for the user, kept as a message phrase id and the values of its markers (%1, %2, …)
// until a window or the tool shows it, so that it comes out in the user's language. A marker's
// value is either a plain text (a path, a server's words) or a message phrase of its own.
// Libraries without phrases return these; only the one showing them turns them into words.
class PhraseText
{
public:
    PhraseText() = default;
    // A plain text shown as it is: a file name, a server's reply, a system's error string.
    PhraseText(QString plain) : m_plain(std::move(plain)) {}
    PhraseText(const char16_t *plain) : m_plain(QString::fromUtf16(plain)) {}
    // A number, written in digits.
    template <std::integral Number>
    requires(!std::same_as<Number, bool>) PhraseText(Number number)
        : m_plain(QString::number(number))
    {
    }

    // Message phrase `id` (Messages::…) with the values of its markers in order.
    static PhraseText message(int id, std::initializer_list<PhraseText> values = {});
    // Several texts, one a line.
    static PhraseText lines(std::initializer_list<PhraseText> texts);

    bool isEmpty() const { return m_id == -1 && m_plain.isEmpty(); }
    // The message phrase id, or a negative value for a plain text or lines.
    int id() const { return m_id; }
    const std::vector<PhraseText> &values() const { return m_values; }

    // The text in the phrases loaded.
    QString in(const PhraseTable &phrases) const;
    // The text with the built-in French phrases: for logs and for tests that read it.
    QString french() const;

    bool operator==(const PhraseText &) const = default;

private:
    static constexpr int Lines = -2;

    int m_id = -1;
    QString m_plain;
    std::vector<PhraseText> m_values;
};

// Puts values[0] in place of %1, values[1] in place of %2, … in one pass, so that a value
// holding a marker of its own is left as it is. Markers without a value stay.
QString fillMarkers(const QString &pattern, const QStringList &values);
