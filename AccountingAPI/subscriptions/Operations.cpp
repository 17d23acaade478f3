/*
 * Defines the Client methods that operations.inc lists under group 1.
 */
#include "subscriptions/Operations.h"

#include "core/Pipeline.h"

#define API_GROUP(n) ((n) == 1)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "subscriptions/operations.inc"
#undef API_OP
#undef API_GROUP
