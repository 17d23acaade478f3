// The base of the reports whose bar holds one account field: the movements and the voucher report. The
// field offers no groups, checks its text before every load and is filled by the account picker (F1).
#pragma once

#include "AccountingUI/framework/ReportController.h"

namespace ui {

class AccountField;

class AccountReportController : public ReportController {
    Q_OBJECT

public:
    AccountReportController(std::shared_ptr<kit::CompanyBooks> books, const std::optional<QString> &accountId,
                            kit::ReportFilter filter, QWidget *parent = nullptr);

    AccountField *const accountField;

    void search() override;
    // A suggestion clicked: the account checked, and the field keeps the keys.
    void accountEntered();

protected:
    void hideEvent(QHideEvent *event) override;
};

} // namespace ui
