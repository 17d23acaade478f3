// The order screens' company on the loopback server: the stock company with the rights of both trades,
// saved orders written as the server writes them, and a fixture that opens an order screen in a shown
// window and waits for its first display.
#pragma once

#include "AccountingUI/orders/OrderController.h"
#include "ui/StockSupport.h"

#include <QTest>

namespace ui_testing {

inline const std::string orders = stockBase + "/orders";

std::string orderLine();

std::string order(const std::string &id, const std::string &kind, int number,
                  const std::string &status = "open", const std::string &became = "", int version = 1);

Components::Schemas::OrderView orderView(const std::string &json);

ReportBooks::Setup orderCompany(bool mayManage = true, bool withCentres = true);

class OrderScreenTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    ui::OrderController *screen = nullptr;

    void SetUp() override;
    void TearDown() override;
    // Another company for the rest of the test (the screens of the one before close with it).
    void useCompany(ReportBooks::Setup setup);
    ReportBooks &data() { return company->data; }

    void open(Components::Schemas::OrderKind kind,
              std::optional<Components::Schemas::OrderView> saved = std::nullopt);
    QStringList commandIds();
    bool enabled(const QString &id);
    // Runs the command to its end.
    void run(const QString &id) { runToEnd(*screen, id); }
};

} // namespace ui_testing
