// The search of an order list: number, first and last day, party, salesman, whether converted and a text.
// The number and the two accounts are typed as texts and read only on confirm; `done` gets the accepted
// search, or none when cancelled. The sheet never closes itself.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/SearchSheet.h"
#include "accounts/Records.h"
#include "orders/Records.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace ui {

class AccountText;
class DateField;

class OrderSearchView : public SearchSheet<kit::OrderSearch> {
    Q_OBJECT

public:
    OrderSearchView(QWidget *parent, kit::OrderSearch search, Components::Schemas::OrderKind kind,
                    QList<Components::Schemas::AccountInfo> accounts, Done done);

    const kit::OrderSearch search; // as the sheet opened
    const Components::Schemas::OrderKind kind;
    QLineEdit *const numberField;
    DateField *const fromField;
    DateField *const toField;
    AccountText *const partyField;
    AccountText *const salesmanField;
    QComboBox *const convertedChoice; // all, yes, no
    QLineEdit *const textField;

    // The search of what was typed, checked in order (number, party, salesman, then the days); a
    // ServerError for the error line on the first failure.
    kit::OrderSearch accepted() const override;
};

} // namespace ui
