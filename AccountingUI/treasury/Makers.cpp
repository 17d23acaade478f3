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

// The voucher's own kind decides its screen, whatever the text it was opened by.
QCoro::Task<ScreenController *> openVoucher(Books books, QString, QString id) {
    const Components::Schemas::VoucherView view = co_await books->voucher(std::move(id));
    co_return new VoucherController(books, view.kind, view);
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
        {u"receiptVoucher"_s, openVoucher},
        {u"paymentVoucher"_s, openVoucher},
    });
}

} // namespace ui
