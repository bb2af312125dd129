#pragma once

#include "platform/data/database_error.h"
#include "tests/support/printing.h"

namespace velmark::test {

using Kind = DatabaseError::Kind;

/// Matches a callable that throws a DatabaseError of this kind, with this text in its message.
inline auto failsAs(Kind kind, const std::string& text = {})
{
    return testing::Throws<DatabaseError>(
        testing::AllOf(testing::Property("kind", &DatabaseError::kind, kind),
                       testing::ResultOf([](const DatabaseError& error) { return std::string(error.what()); },
                                         testing::HasSubstr(text))));
}

} // namespace velmark::test
