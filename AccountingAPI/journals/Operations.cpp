/*
 * Builds the range error's message and defines the group 1 operations of operations.inc.
 */
#include "journals/Operations.h"

#include "core/Pipeline.h"

namespace api::journals {

// `text` must stay declared after `item` and `value`: it reads them, the arguments being already
// moved from.
Int32OutOfRange::Int32OutOfRange(QString i, QString v)
    : item(std::move(i)), value(std::move(v)),
      text(QStringLiteral("%1: %2 does not fit a 32-bit integer").arg(item, value).toStdString()) {}

} // namespace api::journals

#define API_GROUP(n) ((n) == 1)
#define API_OP(Op, name) API_DEFINE_OPERATION(Op, name)
#include "journals/operations.inc"
#undef API_OP
#undef API_GROUP
