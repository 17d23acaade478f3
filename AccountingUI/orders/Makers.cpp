// The orders family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/orders/OrderController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

ScreenController *orderScreen(const Books &books, ScreenKind kind) {
    using K = Components::Schemas::OrderKind;
    const K which = kind == ScreenKind::supplierOrders ? K::supplierOrder
                    : kind == ScreenKind::deliveries   ? K::delivery
                                                       : K::quotation;
    return new OrderController(books, which);
}

} // namespace

void addOrdersMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Quotations, supplier orders and delivery orders.
        {ScreenKind::quotations, orderScreen},
        {ScreenKind::supplierOrders, orderScreen},
        {ScreenKind::deliveries, orderScreen},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Orders: one row for the three kinds.
        {u"quotation"_s,
         openOwnKind<OrderController, Components::Schemas::OrderView, &kit::CompanyBooks::order>},
    });
}

} // namespace ui
