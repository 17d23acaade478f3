// Every operation of trade and stock: a write for the books exactly when it changes something.
#include "invoices/Operations.h"
#include "items/Operations.h"
#include "kit/WriteKinds.h"
#include "orders/Operations.h"
#include "salespapers/Operations.h"
#include "salesreports/Operations.h"
#include "stock/Operations.h"
#include "stockreports/Operations.h"

TEST(WriteKindsTest, EveryTradeOperationThatChangesSomethingIsAWrite) {
    kit_testing::checkWriteKinds({
#define API_OP(Op, name) WRITE_KIND(Op)
#include "kit/TradeAreas.inc"
#undef API_OP
    });
}
