// A small shop of items on the loopback server for the item lookups of the workshop screens: codes the
// server knows, search texts with one, several or only inactive matches, and a code the user may not read.
#pragma once

#include "ui/ReportSupport.h"

#include <string>

namespace ui_testing {

std::string itemJson(const std::string &id, const std::string &code, const std::string &name,
                     const std::string &sale);

std::string summaryJson(const std::string &id, const std::string &code, bool active);

// Items: "100" (i1, sale 12.5, also found by its other code "A-100"), "200" (i2, no sale price).
// Searches: "brk" finds i2 alone (and an inactive one), "oil" two active items, "dead" only inactive ones.
// The code "secret" is refused with a permission error.
std::optional<testing_support::ScriptedReply> shopReply(const testing_support::RecordedRequest &r);

int requestsUnder(const ReportBooks &data, const std::string &path);

} // namespace ui_testing
