/*
 * Defines the asset operations by expanding API_OP over assets/operations.inc.
 */
#include "assets/Operations.h"

#include "core/Pipeline.h"

#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "assets/operations.inc"
#undef API_OP
