#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// The nine slots of the licence-generator window and the parameter string they give.
// Each slot, when in use, chooses one field label; the string is, for each slot in use in
// slot order, the value of the field of that label between double quotes (empty when the
// slot chose none or a label that is no field's), preceded by a comma after slot 0. A double
// quote inside a value is doubled, so that the string stays unambiguous. Everything the user
// sets is kept at once in the section "Licence" of the settings.
class LicenceParameters
{
public:
    static constexpr int SlotCount = 9;

    // labels and values: the nine fields, in field order.
    LicenceParameters(SettingsStore &settings, const QStringList &labels,
                      const QStringList &values);

    // A slot is in use unless its "E" setting is "0".
    bool inUse(int slot) const;
    // Taking a slot out of use forgets its label.
    void setInUse(int slot, bool used);
    QString label(int slot) const;
    void setLabel(int slot, const QString &label);

    // What slot's list offers: its own label (maybe empty) first, then every field label
    // that no slot in use has taken, in field order, then an empty item to undo a choice.
    QStringList choices(int slot) const;
    QString parameterString() const;

    QString program() const;
    void setProgram(const QString &path);

    static QString quoted(const QString &value);

private:
    static QString labelKey(int slot);
    static QString useKey(int slot);

    SettingsStore &m_settings;
    QStringList m_labels;
    QStringList m_values;
};
