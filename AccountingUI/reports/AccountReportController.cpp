/*
 * Sets up the account field of a report's bar and handles the ways an account gets into it: the id
 * given at the start, the picker and a clicked suggestion. After a successful pick the text is
 * selected, so the next typing replaces it.
 */
#include "AccountingUI/reports/AccountReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QLabel>

namespace S = Components::Schemas;

namespace ui {

namespace {

// Gives nothing both for a missing id and for one that is not among the accounts.
std::optional<S::AccountInfo> accountOf(const kit::CompanyBooks &books, const std::optional<QString> &id) {
    if (id)
        for (const S::AccountInfo &account : books.accounts())
            if (account.id == *id)
                return account;
    return std::nullopt;
}

} // namespace

AccountReportController::AccountReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                 const std::optional<QString> &accountId,
                                                 kit::ReportFilter start, QWidget *parent)
    : ReportController(openBooks, std::move(start), parent), accountField(new AccountField(openBooks->accounts())) {
    // The field was made without a parent, and its name label is a widget of its own, so the
    // screen takes ownership of each.
    accountField->setParent(this);
    accountField->nameLabel->setParent(this);
    accountField->setFixedSize(130, 24);
    accountField->nameLabel->setMaximumWidth(200);
    accountField->setAccount(accountOf(*books, accountId));
    accountField->installEventFilter(this);
    QPointer<AccountReportController> self(this);
    accountField->onPick = [self] {
        if (self)
            self->accountEntered();
    };
    connect(accountField, &QLineEdit::textEdited, accountField, &AccountField::suggest);
}

void AccountReportController::search() {
    QPointer<AccountReportController> self(this);
    // An account picked is selected whole; none leaves the field as the user left it
    // (keysComeBackAfterModals).
    pickAccount(this, accountField, [self](bool picked) {
        if (self && picked)
            self->accountField->selectAll();
    });
}

void AccountReportController::accountEntered() {
    if (!checkFilterField(accountField))
        return;
    // Setting the focus on a field that already has it does nothing, so it is cleared first.
    accountField->clearFocus();
    accountField->setFocus(Qt::OtherFocusReason);
    accountField->selectAll();
}

void AccountReportController::hideEvent(QHideEvent *event) {
    accountField->popup->hide();
    ReportController::hideEvent(event);
}

} // namespace ui
