// The search of an invoice list: number, supplier or order number, period, party, salesman, store, payment,
// status and a text. The number and the two accounts are typed as texts and read only on confirm; `done`
// gets the accepted search, or none when cancelled. The sheet never closes itself.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/SearchSheet.h"
#include "accounts/Records.h"
#include "items/Records.h"
#include "records/Invoicing.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace ui {

class AccountText;
class DateField;
class StorePicker;

class InvoiceSearchView : public SearchSheet<kit::InvoiceSearch> {
    Q_OBJECT

public:
    InvoiceSearchView(QWidget *parent, kit::InvoiceSearch search, Components::Schemas::InvoiceKind kind,
                      QList<Components::Schemas::StoreInfo> stores,
                      QList<Components::Schemas::AccountInfo> accounts, Done done);

    const kit::InvoiceSearch search; // as the sheet opened
    const Components::Schemas::InvoiceKind kind;
    QLineEdit *const numberField;
    QLineEdit *const referenceField; // none on a purchase return
    DateField *const fromField;
    DateField *const toField;
    AccountText *const partyField;
    AccountText *const salesmanField; // sale kinds only
    StorePicker *const storePicker;
    QComboBox *const paymentChoice;
    QComboBox *const statusChoice;
    QLineEdit *const textField;

    // The search of what was typed, checked in order (number, party, salesman, days); a ServerError for
    // the error line on the first failure.
    kit::InvoiceSearch accepted() const override;

    // The number typed into the number field: digits made Latin, blanks around dropped, at most seven
    // characters with an optional sign; none when blank, a failure otherwise.
    static std::optional<qint64> typedNumber(const QString &typed);
};

} // namespace ui
