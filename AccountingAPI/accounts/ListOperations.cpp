// The Client methods of account lists, places, the chart file, cost centres and default accounts: group 2 of
// operations.inc.
#include "accounts/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "accounts/operations.inc"
#undef API_OP
#undef API_GROUP
