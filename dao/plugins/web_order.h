#pragma once

#include "dao/unit_sync_dao_types.h"
#include "platform/data/connection.h"

/// Reading a web order's XML.
namespace velmark {

enum class AddressRule {
    /// Types are read in any case, and the last billing and the last shipping address hold.
    LastOfEachType,
    /// Only the type "bill" is read, up to the first such address that has a name.
    FirstNamedBill,
};

/// XML that cannot be read leaves the defaults. `trace` is told what was found.
TBrisklaneWebOrderDetails readOrderDetails(const TBrisklaneWebOrder& order, AddressRule rule,
                                           const std::function<void(const QString&)>& trace);

/// The details as the parameters of the statements that store them. All but the name and the source are cut to fit.
Parameters orderDetailParameters(const TBrisklaneWebOrderDetails& details);

} // namespace velmark
