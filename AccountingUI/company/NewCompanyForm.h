// The sheet in which a workspace administrator creates a company, before any company is open: code,
// names, tax number and phone, base currency, the first fiscal year and the chart to start from. A
// creation that failed part way goes on with the same company when pressed again.
#pragma once

#include "AccountingKit/admin/NewCompany.h"
#include "AccountingUI/framework/FormSheet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ui {

class DateField;

class NewCompanyForm : public FormSheet {
    Q_OBJECT

public:
    using Done = std::function<QCoro::Task<void>(std::shared_ptr<kit::CompanyBooks>)>;

    NewCompanyForm(QWidget *parent, std::shared_ptr<kit::Session> session,
                   Components::Schemas::WorkspaceInfo workspace, kit::NewCompany company, Done done,
                   std::function<void()> cancel);

    QLineEdit *const nameAr;
    QLineEdit *const nameEn;
    QLineEdit *const code;
    QLineEdit *const taxNumber;
    QLineEdit *const phone;
    QComboBox *const currency;
    DateField *const from;
    DateField *const to;
    QRadioButton *const readyChart;
    QRadioButton *const ownChart;

    // How far the creation has come; kept across presses.
    const std::shared_ptr<kit::CompanyMade> made;
    bool hasCurrencies() const { return currenciesLoaded; }
    QString currenciesNote() const;
    // What the fields hold now.
    kit::NewCompany company() const;

    QCoro::Task<void> loadCurrencies();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> create();
    void lockMade();

    const std::shared_ptr<kit::Session> session;
    const Components::Schemas::WorkspaceInfo workspace;
    const kit::NewCompany initial;
    Done finished;
    QLabel *note;
    bool currenciesLoaded = false;
};

} // namespace ui
