#pragma once

#include <QDebug>
#include <QVariant>

#include <gmock/gmock.h>

#include <ostream>

// Lets GoogleTest print Qt's values in its failure messages.

inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << QDebug::toString(bytes.left(200));
}

inline void PrintTo(const QVariant& value, std::ostream* out)
{
    *out << QDebug::toString(value);
}
