// Cheques operations: the cheques falling due up to a day.
#pragma once

#include "cheques/Records.h"
#include "core/Operation.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// The ISO text of the last day that counts as due.
struct DueChequesQuery {
    QString until;
    API_FIELDS(DueChequesQuery, until)
};
} // namespace Operations

API_OPERATION(DueCheques, "dueCheques", get, "/api/v1/workspaces/{}/companies/{}/cheques/due", CompanyPath,
              DueChequesQuery, NoBody, JsonOk<S::DueCheques>)
