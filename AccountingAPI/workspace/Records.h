// Records of the workspace as a whole.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

struct CurrencyInfo {
    QString code;
    QString nameAr;
    QString nameEn;
    API_FIELDS(CurrencyInfo, code, nameAr, nameEn)
};

} // namespace Components::Schemas
