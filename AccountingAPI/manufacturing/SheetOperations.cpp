// The Client methods of material and stock sheets: group 3 of operations.inc.
#include "manufacturing/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 3)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "manufacturing/operations.inc"
#undef API_OP
#undef API_GROUP
