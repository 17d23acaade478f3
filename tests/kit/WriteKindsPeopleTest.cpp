// Every operation of people and works: a write for the books exactly when it changes something.
#include "assets/Operations.h"
#include "employees/Operations.h"
#include "kit/WriteKinds.h"
#include "manufacturing/Operations.h"
#include "scheduling/Operations.h"
#include "subscriptions/Operations.h"
#include "workshop/Operations.h"

TEST(WriteKindsTest, EveryPeopleOperationThatChangesSomethingIsAWrite) {
    kit_testing::checkWriteKinds({
#define API_OP(Op, name) WRITE_KIND(Op)
#include "kit/PeopleAreas.inc"
#undef API_OP
    });
}
