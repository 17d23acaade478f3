/*
 * Gets the chart module's function table from the kit's loader, by library name and exported
 * symbol.
 */
#include "AccountingUI/framework/Charts.h"

#include "AccountingKit/Modules.h"

namespace ui {

const ChartsModule *charts() {
    return kit::moduleTable<ChartsModule>(QStringLiteral(ACCOUNTING_CHARTS_NAME), "accountingChartsModule");
}

} // namespace ui
