// The records of the cheques area used so far: the totals of the cheques falling due.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

// A number of cheques and their total amount (decimal text).
struct ChequeCount {
    qint32 count = 0;
    QString amount;
    API_FIELDS(ChequeCount, count, amount)
};

struct DueCheques {
    ChequeCount issuedOutstanding;
    ChequeCount receivedInSafe;
    ChequeCount receivedUnderCollection;
    API_FIELDS(DueCheques, issuedOutstanding, receivedInSafe, receivedUnderCollection)
};

} // namespace Components::Schemas
