#pragma once

#include <QStringList>

namespace velmark {

class UserSettings;

/// Which attribute columns the item list shows: by the current profile, else by the choice saved last in any.
class FieldVisibility
{
public:
    static constexpr char defaultProfile[] = "Default";

    explicit FieldVisibility(UserSettings& settings);

    /// The user's own profiles, without the default one.
    QStringList profileNames() const;
    /// Why a profile cannot have this name; empty when it can.
    QString profileNameProblem(const QString& name) const;
    void addProfile(const QString& name);
    void removeProfile(const QString& name);
    QString GetCurrentProfile() const;
    void SetCurrentProfile(const QString& name);

    bool GetFieldEnabled(const QString& fieldName, bool fallback) const;
    bool IsFieldEnabled(const QString& fieldName) const { return GetFieldEnabled(fieldName, true); }
    /// Sorted. Takes over the section of "fields.ini" that had no edition in its name.
    QStringList enabledFields();
    /// Hides a column that the database no longer has.
    void switchOff(const QString& fieldName);
    /// Replaces the current profile's choice, and the one that the other profiles fall back on.
    void SetFieldsEnabled(const QStringList& fieldNames, const QStringList& enabled);
    /// Both leave the profiles' own entries alone.
    void addField(const QString& fieldName);
    void removeField(const QString& fieldName);

private:
    QString section() const;

    UserSettings& m_settings;
};

} // namespace velmark
