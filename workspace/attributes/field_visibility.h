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

    QString GetCurrentProfile() const;
    bool GetFieldEnabled(const QString& fieldName, bool fallback) const;
    bool IsFieldEnabled(const QString& fieldName) const { return GetFieldEnabled(fieldName, true); }
    /// Sorted. Takes over the section of "fields.ini" that had no edition in its name.
    QStringList enabledFields();
    /// Hides a column that the database no longer has.
    void switchOff(const QString& fieldName);

private:
    QString section() const;

    UserSettings& m_settings;
};

} // namespace velmark
