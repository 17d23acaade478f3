// The Client methods of the list and browsing, attachments and sheets: group 2 of operations.inc.
#include "journals/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "journals/operations.inc"
#undef API_OP
#undef API_GROUP
