// The Client methods of recalls and the maintenance reports: group 3 of operations.inc.
#include "workshop/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 3)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "workshop/operations.inc"
#undef API_OP
#undef API_GROUP
