// The Client methods of fiscal years and their locks: group 2 of operations.inc.
#include "fiscal/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "fiscal/operations.inc"
#undef API_OP
#undef API_GROUP
