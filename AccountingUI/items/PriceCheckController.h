// The price check: a scanned or typed code shows the item's name, its price in the company's currency and
// the quantity offers of today, in large type. Nothing is changed on the server.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingUI/framework/Screen.h"
#include "items/Records.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace ui {

class PriceCheckController : public ScreenController {
    Q_OBJECT

public:
    explicit PriceCheckController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    QLineEdit *const codeField;
    QLabel *const name;
    QLabel *const price;
    QLabel *const offers;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    // The price a code shows: a barcode of the item with a price above 0 gives its own, else the card's sale.
    static kit::Decimal priceFor(const Components::Schemas::ItemView &item, const QString &code);

    QCoro::Task<void> lookUp();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> find(QString code);
    QCoro::Task<void> showItem(Components::Schemas::ItemView item, QString code);
};

} // namespace ui
