#include "AccountingUI/framework/Charts.h"

#include "AccountingKit/Modules.h"

namespace ui {

const ChartsModule *charts() {
    static const ChartsModule *module = nullptr;
    if (module)
        return module;
    const auto entry = reinterpret_cast<decltype(&accountingChartsModule)>(
        kit::moduleEntry(QStringLiteral(ACCOUNTING_CHARTS_NAME), QStringLiteral(ACCOUNTING_CHARTS_BUILT),
                         "accountingChartsModule"));
    if (entry)
        module = entry();
    return module;
}

} // namespace ui
