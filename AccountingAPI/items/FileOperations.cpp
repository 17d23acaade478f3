// The Client methods of files and labels, imports, bulk changes and the picture: group 2 of operations.inc.
#include "items/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "items/operations.inc"
#undef API_OP
#undef API_GROUP
