// The further criteria of a sales or purchase report: party, salesman, store, user, payment, number and
// amount ranges, place, tax, price and size kinds, content flags, the item, its supplier and lists, the tax
// percent. Which forms show, and how wide the sheet is, follows the report's kind. The sheet edits its own
// copy, sends nothing, and hands the completed copy back through `done` (none when cancelled).
#pragma once

#include "AccountingKit/trade/InvoiceReports.h"
#include "AccountingUI/framework/FormSheet.h"
#include "items/Records.h"
#include "salesreports/Records.h"

#include <QMap>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountText;
class StorePicker;

class InvoiceReportOptionsView : public FormSheet {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<kit::InvoiceReportOptions>)>;

    InvoiceReportOptionsView(QWidget *parent, Components::Schemas::InvoiceReport report,
                             kit::InvoiceReportOptions options, QList<Components::Schemas::StoreInfo> stores,
                             QList<Components::Schemas::ItemListInfo> lists,
                             std::shared_ptr<kit::CompanyBooks> books, Done done);

    const Components::Schemas::InvoiceReport report;
    const kit::InvoiceReportOptions started;

    // The controls of the forms shown; none for those the kind leaves out.
    AccountText *account = nullptr;
    QComboBox *salesman = nullptr;
    StorePicker *store = nullptr;
    QLineEdit *author = nullptr; // the user, or the cashier in the removed-lines form
    QLineEdit *supervisor = nullptr;
    QComboBox *payment = nullptr;
    QMap<QString, QLineEdit *> typed; // "numberFrom", "numberTo", "amountFrom", "amountTo", "tax"
    QLineEdit *city = nullptr;
    QLineEdit *governorate = nullptr;
    QComboBox *area = nullptr;
    QComboBox *tax = nullptr;
    QComboBox *prices = nullptr;
    QComboBox *saleSize = nullptr;
    QComboBox *converted = nullptr;
    QMap<QString, QCheckBox *> flags; // by the option's name
    QLineEdit *itemText = nullptr;
    AccountText *supplier = nullptr;
    QMap<Components::Schemas::ItemListKind, QComboBox *> listPickers;

    // The item list kinds in the order of their pickers.
    static const QList<Components::Schemas::ItemListKind> &listOrder();
    // A typed bound: digits of any script, blanks around; more than 7 characters or no whole number is
    // "invoice.numberInvalid". And an amount: "client.amountInvalid". None for an empty text.
    static std::optional<qint64> typedNumber(const QString &text);
    static std::optional<kit::Decimal> typedAmount(const QString &text);

    // The options as the sheet holds them, checked in the sheet's order; the first failure is raised.
    kit::InvoiceReportOptions applied() const;

protected:
    // The party account takes the keys first, where the sheet has one.
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> submit();
    QWidget *partyForm(const QList<Components::Schemas::StoreInfo> &stores);
    QWidget *removedLinesForm();
    QWidget *itemForm(const QList<Components::Schemas::ItemListInfo> &lists);
    QLineEdit *typedField(const QString &name);
    QCheckBox *flag(const QString &name, bool on);

    std::shared_ptr<kit::CompanyBooks> books;
    Done answer;
};

} // namespace ui
