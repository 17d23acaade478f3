// The Client methods of job cards and service sheets: group 2 of operations.inc.
#include "workshop/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "workshop/operations.inc"
#undef API_OP
#undef API_GROUP
