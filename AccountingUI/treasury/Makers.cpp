// The treasury family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/treasury/VoucherController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

ScreenController *voucherScreen(const Books &books, ScreenKind kind) {
    return new VoucherController(books, kind == ScreenKind::receipts
                                            ? Components::Schemas::VoucherKind::receipt
                                            : Components::Schemas::VoucherKind::payment);
}

} // namespace

void addTreasuryMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Treasury vouchers.
        {ScreenKind::receipts, voucherScreen},
        {ScreenKind::payments, voucherScreen},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Treasury vouchers.
        {u"receiptVoucher"_s,
         openOwnKind<VoucherController, Components::Schemas::VoucherView, &kit::CompanyBooks::voucher>},
        {u"paymentVoucher"_s,
         openOwnKind<VoucherController, Components::Schemas::VoucherView, &kit::CompanyBooks::voucher>},
    });
}

// The opening cheques arrive on a new receipt, never on the newest saved one.
ScreenController *openingReceipt(const std::shared_ptr<kit::CompanyBooks> &books) {
    auto *receipt = new VoucherController(books, Components::Schemas::VoucherKind::receipt);
    receipt->startsNew = true;
    return receipt;
}

} // namespace ui
