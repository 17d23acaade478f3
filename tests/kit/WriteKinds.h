// The books tell a write from a read by its body and its success; every operation's method must agree. The
// operations are checked in three units, by family, since each area's operations header is costly to
// compile: one unit holding all of them took 1.5 GB.
#pragma once

#include "AccountingKit/Calling.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit_testing {

struct WriteKind {
    const char *id;
    bool writes;  // as the books take it
    bool changes; // its method is not GET
};

// One row of the table below: API_OP is defined as this while an area's operations.inc is included.
#define WRITE_KIND(Op)                                                                                       \
    kit_testing::WriteKind{Operations::Op::id, kit::writes<Operations::Op::Input, Operations::Op::Output>,   \
                           Operations::Op::route.method != api::Method::get},

inline void checkWriteKinds(const std::vector<WriteKind> &kinds) {
    for (const WriteKind &kind : kinds)
        EXPECT_EQ(kind.writes, kind.changes) << kind.id;
}

} // namespace kit_testing
