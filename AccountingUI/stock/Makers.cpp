// The stock family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/stock/SerialReportController.h"
#include "AccountingUI/stock/StockVoucherController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

ScreenController *stockScreen(const Books &books, ScreenKind kind) {
    const std::optional<QString> wire = stockVoucherKind(kind);
    const auto which = wire ? api::fromWire<Components::Schemas::StockVoucherKind>(*wire) : std::nullopt;
    return new StockVoucherController(books, which.value_or(Components::Schemas::StockVoucherKind::_in));
}

} // namespace

void addStockMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Stock vouchers and the serial numbers report.
        {ScreenKind::stockIn, stockScreen},
        {ScreenKind::stockOut, stockScreen},
        {ScreenKind::transfers, stockScreen},
        {ScreenKind::counts, stockScreen},
        {ScreenKind::disposals, stockScreen},
        {ScreenKind::serialReport, screenOf<SerialReportController>},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Stock vouchers: one row for the five kinds.
        {u"stockIn"_s, openOwnKind<StockVoucherController, Components::Schemas::StockVoucherView,
                                   &kit::CompanyBooks::stockVoucher>},
    });
}

// The opening stock is counted on a new count voucher.
ScreenController *openingCount(const std::shared_ptr<kit::CompanyBooks> &books) {
    auto *count = new StockVoucherController(books, Components::Schemas::StockVoucherKind::count);
    count->startsNew = true;
    return count;
}

} // namespace ui
