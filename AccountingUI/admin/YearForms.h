// The three sheets of the fiscal years screen: a new year, closing a year into a result account, and
// reopening a closed year with a reason.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"
#include "accounts/Records.h"
#include "fiscal/Records.h"

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

class DateField;

class YearForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(QString name, kit::Day from, kit::Day to)>;
    YearForm(QWidget *parent, QString name, kit::Day from, kit::Day to, Save save,
             std::function<void()> cancel);

    QLineEdit *const nameField;
    DateField *const fromField;
    DateField *const toField;

private:
    QCoro::Task<void> submit();
    Save saving;
};

class CloseYearForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(QString accountId)>;
    CloseYearForm(QWidget *parent, const std::shared_ptr<kit::CompanyBooks> &books,
                  Components::Schemas::FiscalYearInfo year, std::optional<QString> linked, Save save,
                  std::function<void()> cancel);

    // Active sub-accounts of the capital class, and the linked result account when it is an active
    // sub-account of another class.
    static QList<Components::Schemas::AccountInfo>
    candidates(const QList<Components::Schemas::AccountInfo> &accounts, const std::optional<QString> &linked);

    QComboBox *const account;

private:
    QCoro::Task<void> submit();
    Save saving;
};

class ReopenYearForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(QString reason)>;
    ReopenYearForm(QWidget *parent, Components::Schemas::FiscalYearInfo year, Save save,
                   std::function<void()> cancel);

    QLineEdit *const reason;

private:
    Save saving;
};

} // namespace ui
