// What the invoice screen's files share: the small layout pieces and the wire texts of its choices. Only
// the invoice screen's own files include it.
#pragma once

#include "AccountingUI/invoices/InvoiceController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/DocumentLayout.h"
#include "AccountingUI/framework/FormRows.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace ui::invoice_parts {

namespace S = Components::Schemas;

inline QCoro::Task<void> done() {
    co_return;
}

using document_layout::caption;
using document_layout::rowOf;
using document_layout::spacer;
using document_layout::totalsArea;
using document_layout::totalsGrid;
using document_layout::TotalsRow;

inline QString shown(const kit::Decimal &value) {
    return kit::Amount::show(value);
}

inline std::optional<QString> idOf(const std::optional<S::AccountInfo> &account) {
    return account ? std::optional(account->id) : std::nullopt;
}

} // namespace ui::invoice_parts
