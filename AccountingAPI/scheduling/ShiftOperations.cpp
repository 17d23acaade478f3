// The Client methods of work shifts, holidays and shift assignments: group 2 of operations.inc.
#include "scheduling/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "scheduling/operations.inc"
#undef API_OP
#undef API_GROUP
