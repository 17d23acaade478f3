// The customer prices read from a spreadsheet or CSV file: the server reads the file's rows; a file with any
// rejected row changes nothing and lists them, any other is merged into the lines, saved only by "save".
#include "AccountingUI/salesreports/CustomerPricesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FormSheet.h"

#include <QApplication>

namespace S = Components::Schemas;

namespace ui {

QCoro::Task<void> CustomerPricesController::chooseImportFile() {
    QPointer<CustomerPricesController> self(this);
    std::optional<QByteArray> bytes = co_await askLinesFile(this);
    if (self && bytes)
        co_await importPrices(std::move(*bytes));
}

QCoro::Task<void> CustomerPricesController::importPrices(QByteArray bytes) {
    if (!isEditing)
        co_return;
    QPointer<CustomerPricesController> self(this);
    const bool taken = co_await commitEdited();
    if (!taken || !self)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, bytes] { return readPrices(bytes); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> CustomerPricesController::readPrices(QByteArray bytes) {
    QPointer<CustomerPricesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::CustomerPriceFile answer = co_await open->readCustomerPrices(account.id, std::move(bytes));
    if (!self)
        co_return;
    if (!answer.errors.isEmpty()) {
        // Not one price of a file with rejected rows is taken.
        if (!presentsSheet(this))
            FileErrors::present(this, answer.errors);
        co_return;
    }
    merge(answer.prices);
}

} // namespace ui
