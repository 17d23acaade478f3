// The Client methods of courses and the reports: group 3 of operations.inc.
#include "subscriptions/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 3)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "subscriptions/operations.inc"
#undef API_OP
#undef API_GROUP
