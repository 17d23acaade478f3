// The Client methods of payroll and employee sections: group 2 of operations.inc.
#include "employees/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 2)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "employees/operations.inc"
#undef API_OP
#undef API_GROUP
