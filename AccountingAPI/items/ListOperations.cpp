// The Client methods of item lists and stores: group 3 of operations.inc.
#include "items/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 3)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "items/operations.inc"
#undef API_OP
#undef API_GROUP
