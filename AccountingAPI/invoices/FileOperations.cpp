// The Client methods of an invoice's profit, its rendered files and attachments: group 2 of operations.inc.
#include "invoices/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "invoices/operations.inc"
#undef API_OP
#undef API_GROUP
