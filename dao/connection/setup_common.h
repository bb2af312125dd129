#pragma once

#include "platform/data/connection.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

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
/// Adds the field below its caption.
void addCaptioned(QBoxLayout& layout, const QString& caption, QWidget* field);
QLabel* paragraph(const QString& text);

template <typename Widget, typename... Arguments>
Widget* named(const char* name, Arguments&&... arguments)
{
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(name);
    return widget;
}

/// A button that the Enter key does not press unless it is made the default.
QPushButton* button(const char* name, const QString& text, std::function<void()> action);

} // namespace velmark::setup
