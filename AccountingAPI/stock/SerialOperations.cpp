// The Client methods of vouchers' attachments and serial numbers: group 2 of operations.inc.
#include "stock/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "stock/operations.inc"
#undef API_OP
#undef API_GROUP
