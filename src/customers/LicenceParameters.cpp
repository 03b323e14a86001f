/*
 * Stores each slot's state in the section "Licence" of the settings: key " n" holds its label and
 * "E n" holds its use flag. Every getter reads the settings again, so the window always shows what
 * is stored.
 */
#include "LicenceParameters.h"

#include "SettingsStore.h"

using namespace Qt::StringLiterals;

namespace {
const QString Section = u"Licence"_s;
} // namespace

LicenceParameters::LicenceParameters(SettingsStore &settings, const QStringList &labels,
                                     const QStringList &values)
    : m_settings(settings), m_labels(labels), m_values(values)
{
    // Padding keeps m_values[field] in range in parameterString when fewer values than labels were
    // given.
    while (m_values.size() < m_labels.size())
        m_values.append(QString());
}

QString LicenceParameters::labelKey(int slot)
{
    return u' ' + QString::number(slot);
}

QString LicenceParameters::useKey(int slot)
{
    return u"E "_s + QString::number(slot);
}

bool LicenceParameters::inUse(int slot) const
{
    // A missing key defaults to "1", and any text except "0", after trimming, counts as in use.
    return m_settings.value(Section, useKey(slot), u"1"_s).trimmed() != u"0";
}

void LicenceParameters::setInUse(int slot, bool used)
{
    m_settings.setValue(Section, useKey(slot), used ? u"1"_s : u"0"_s);
    if (!used)
        m_settings.setValue(Section, labelKey(slot), QString());
}

QString LicenceParameters::label(int slot) const
{
    return m_settings.value(Section, labelKey(slot));
}

void LicenceParameters::setLabel(int slot, const QString &label)
{
    m_settings.setValue(Section, labelKey(slot), label);
}

// For example, if slot 0 is in use with "Email" and slot 2 is asked for with no label, its list is
// "", then every label except Email; the trailing empty item is added only when the slot's own
// label is not empty.
QStringList LicenceParameters::choices(int slot) const
{
    QStringList taken;
    for (int i = 0; i < SlotCount; ++i) {
        if (inUse(i) && !label(i).isEmpty())
            taken << label(i);
    }
    const QString own = label(slot);
    QStringList list{own};
    for (const QString &field : m_labels) {
        if (!taken.contains(field))
            list << field;
    }
    if (!own.isEmpty())
        list << QString();
    return list;
}

QString LicenceParameters::parameterString() const
{
    QString text;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!inUse(slot))
            continue;
        const QString chosen = label(slot);
        // -1 when the label is empty or is not one of the labels, and that slot then gives "".
        const qsizetype field = chosen.isEmpty() ? -1 : m_labels.indexOf(chosen);
        // The comma depends on the slot number, not on earlier output: with only slots 1 and 2 in
        // use the string is ,"a","b".
        if (slot > 0)
            text += u',';
        text += quoted(field >= 0 ? m_values[field] : QString());
    }
    return text;
}

QString LicenceParameters::program() const
{
    return m_settings.get(Settings::LicenceProgram);
}

void LicenceParameters::setProgram(const QString &path)
{
    m_settings.set(Settings::LicenceProgram, path);
}

// For example, say "hi" becomes "say ""hi""".
QString LicenceParameters::quoted(const QString &value)
{
    QString inner = value;
    inner.replace(u'"', u"\"\""_s);
    return u'"' + inner + u'"';
}
