#include "AccountingUI/framework/Charts.h"

#include "AccountingUI/framework/Modules.h"

namespace ui {

const ChartsModule *charts() {
    static const ChartsModule *module = nullptr;
    if (module)
        return module;
    const auto entry = reinterpret_cast<decltype(&accountingChartsModule)>(
        moduleEntry(QStringLiteral(ACCOUNTING_CHARTS_NAME), QStringLiteral(ACCOUNTING_CHARTS_BUILT),
                    "accountingChartsModule"));
    if (entry)
        module = entry();
    return module;
}

} // namespace ui
