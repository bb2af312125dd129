#pragma once

#include <QString>

#include <algorithm>

/// The names of settings, which ignore case.
namespace velmark::names {

inline bool same(const QString& one, const QString& other)
{
    return one.size() == other.size() && one.compare(other, Qt::CaseInsensitive) == 0;
}

/// The first item whose member `nameOf` is `name`, or null.
template <typename Items, typename Member>
auto* find(Items& items, Member nameOf, const QString& name)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const auto& item) { return same(item.*nameOf, name); });
    return found == items.end() ? nullptr : &*found;
}

template <typename Items, typename Member>
void remove(Items& items, Member nameOf, const QString& name)
{
    items.removeIf([&](const auto& item) { return same(item.*nameOf, name); });
}

} // namespace velmark::names
