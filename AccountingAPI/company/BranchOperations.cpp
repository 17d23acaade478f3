// The Client methods of members, the attachment archive, users' defaults and branches: group 2 of
// operations.inc.
#include "company/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "company/operations.inc"
#undef API_OP
#undef API_GROUP
