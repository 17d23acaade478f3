// The Client methods of sale button pages: group 2 of operations.inc.
#include "salespapers/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "salespapers/operations.inc"
#undef API_OP
#undef API_GROUP
