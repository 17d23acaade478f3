// Every operation of the ledger, the company and its administration: a write for the books exactly when it
// changes something.
#include "accounts/Operations.h"
#include "auth/Operations.h"
#include "cheques/Operations.h"
#include "company/Operations.h"
#include "fiscal/Operations.h"
#include "journals/Operations.h"
#include "kit/WriteKinds.h"
#include "plans/Operations.h"
#include "reports/Operations.h"
#include "statements/Operations.h"
#include "treasury/Operations.h"
#include "workspace/Operations.h"

// The three families together hold every operation, one of an area added later too.
#define API_OP(Op, name) +1
static_assert(0
#include "kit/LedgerAreas.inc"
#include "kit/PeopleAreas.inc"
#include "kit/TradeAreas.inc"
              == 0
#include "core/AllOperations.inc"
);
#undef API_OP

TEST(WriteKindsTest, EveryLedgerOperationThatChangesSomethingIsAWrite) {
    kit_testing::checkWriteKinds({
#define API_OP(Op, name) WRITE_KIND(Op)
#include "kit/LedgerAreas.inc"
#undef API_OP
    });
}
