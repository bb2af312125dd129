#pragma once

#include "platform/data/connection.h"
#include "platform/ui/dialog_parts.h"

#include <QBoxLayout>

/// What the connection set-up dialogs share.
namespace velmark::setup {

/// A short-lived connection that reaches databases as `model` does, without disturbing it or its listeners.
class TrialConnection : public Connection
{
public:
    /// Throws when it cannot connect.
    TrialConnection(const Connection& model, const QString& connectionString);
};

void reportConnectionFailure(QWidget* parent, const QString& reason);

/// Adds a warning that tells why there is no connection; nothing when `problem` is empty.
void addProblemNotice(QBoxLayout& layout, const QString& problem);

} // namespace velmark::setup
