#include "LicenceParameters.h"

#include "SettingsStore.h"

namespace {
const QString Section = QStringLiteral("Licence");
} // namespace

LicenceParameters::LicenceParameters(SettingsStore &settings, const QStringList &labels, const QStringList &values)
    : m_settings(settings), m_labels(labels), m_values(values)
{
    while (m_values.size() < m_labels.size())
        m_values.append(QString());
}

QString LicenceParameters::labelKey(int slot)
{
    return QLatin1Char(' ') + QString::number(slot);
}

QString LicenceParameters::useKey(int slot)
{
    return QStringLiteral("E ") + QString::number(slot);
}

bool LicenceParameters::inUse(int slot) const
{
    return m_settings.value(Section, useKey(slot), QStringLiteral("1")).trimmed() != u"0";
}

void LicenceParameters::setInUse(int slot, bool used)
{
    m_settings.setValue(Section, useKey(slot), used ? QStringLiteral("1") : QStringLiteral("0"));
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
        const qsizetype field = chosen.isEmpty() ? -1 : m_labels.indexOf(chosen);
        if (slot > 0)
            text += QLatin1Char(',');
        text += quoted(field >= 0 ? m_values[field] : QString());
    }
    return text;
}

QString LicenceParameters::program() const
{
    return m_settings.value(Settings::LicenceProgram);
}

void LicenceParameters::setProgram(const QString &path)
{
    m_settings.setValue(Settings::LicenceProgram, path);
}

QString LicenceParameters::quoted(const QString &value)
{
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
