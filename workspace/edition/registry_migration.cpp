#include "workspace/edition/registry_migration.h"

#include "platform/system/error.h"
#include "platform/system/registry.h"

namespace velmark {

namespace {

template <typename Work>
void attempt(Work work)
{
    try {
        work();
    } catch (const Error&) {
        // Most users may not write to the machine's root.
    }
}

void moveKey(const RegistryKey& from, const RegistryKey& to)
{
    for (const QString& name : from.valueNames()) {
        attempt([&] {
            if (const QVariant value = from.value(name); value.isValid()) {
                to.setValue(name, value);
                from.removeValue(name);
            }
        });
    }
    for (const QString& name : from.subKeyNames())
        moveKey(from.subKey(name), to.subKey(name));
    if (from.valueNames().isEmpty() && from.subKeyNames().isEmpty())
        attempt([&] { from.remove(); });
}

} // namespace

void TBriskRegistryMigration::Execute() const
{
    if (PrimaryKeyName.size() <= 2)
        return;
    for (const QString& name : OldKeyNames) {
        for (const RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
            const RegistryKey old(root, R"(Software\BriskOrb Technology Group\)" + name);
            if (old.exists())
                moveKey(old, RegistryKey(root, R"(Software\Brisklane Limited\)" + PrimaryKeyName));
        }
    }
}

} // namespace velmark
