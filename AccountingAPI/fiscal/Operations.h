// Currencies and fiscal years operations: a company's fiscal years and its currency settings.
#pragma once

#include "core/Operation.h"
#include "fiscal/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;
} // namespace Operations

API_OPERATION(ListFiscalYears, "listFiscalYears", get, "/api/v1/workspaces/{}/companies/{}/fiscal-years",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::FiscalYearInfo>>)
API_OPERATION(CurrencySettings, "currencySettings", get,
              "/api/v1/workspaces/{}/companies/{}/currency-settings", CompanyPath, NoQuery, NoBody,
              JsonOk<S::CurrencySettings>)
