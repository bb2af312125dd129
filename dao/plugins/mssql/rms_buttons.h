#pragma once

#include "platform/data/connection.h"

/// The buttons that the web store adds to the toolbar of an RMS till.
namespace velmark {

/// Adds the buttons that this generation of RMS can run, and removes those that it cannot. A button that fails is
/// reported to `trace` and does not keep the other from being tried.
void installRmsButtons(Connection& connection, bool isNewerRms, const std::function<void(const QString&)>& trace);

/// Removes the buttons that either generation of RMS was given.
QString removeRmsButtonsSQL();

} // namespace velmark
