#pragma once

#include <QStringList>

class QWidget;

namespace velmark {

class SettingsStore;

/// What the about box says of the program and of those who support it.
struct TBriskOrbAboutBox
{
    /// Takes the hosts and the address from the section "About": WebSite, SupportSite, AddressLine1 to AddressLine4.
    explicit TBriskOrbAboutBox(const SettingsStore& settings);

    void Show(QWidget* parent) const;

    /// The window's caption.
    QString ApplicationName = "Velmark";
    /// The title, which the program's version follows.
    QString ApplicationNameWithVersion = "Velmark";
    QString WebSiteHost;
    QString SupportHost;
    QStringList DealerAddress;
};

/// "1.2.3 Build 4"; empty when the program has no version.
QString getVersionString();
/// The System Information program; empty when there is none.
QString getMSInfoPath();

} // namespace velmark
