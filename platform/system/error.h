#pragma once

#include <QString>

#include <stdexcept>

namespace velmark {

/// A failure whose message is fit to show to the user. The base of every exception that the program throws.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
    {}

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace velmark
