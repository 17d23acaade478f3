// The customer prices read from a spreadsheet or CSV file: the server reads the file's rows; a file with any
// rejected row changes nothing and lists them, any other is merged into the lines, saved only by "save".
#include "AccountingUI/salesreports/CustomerPricesController.h"

#include "AccountingKit/CompanyBooks.h"

namespace S = Components::Schemas;

namespace ui {

QCoro::Task<void> CustomerPricesController::readFile(QByteArray bytes) {
    QPointer<CustomerPricesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::CustomerPriceFile answer = co_await open->readCustomerPrices(account.id, std::move(bytes));
    // Not one price of a file with rejected rows is taken.
    if (self && takesFile(answer.errors))
        merge(answer.prices);
}

} // namespace ui
