// The stock reports tests' fixture, shared by their two units: a shell that keeps the drafts the reports
// start, and the stock company's books with the reports' replies.
#pragma once

#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/StockDraft.h"
#include "AccountingUI/framework/StockOptionsView.h"
#include "AccountingUI/stockreports/ItemMergeController.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "AccountingUI/stockreports/ItemsChangeForm.h"
#include "AccountingUI/stockreports/StockReportController.h"
#include "ui/StockSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace stock_reports_testing {

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
namespace S = Components::Schemas;

using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

// Supplies the canned answers of the stock reports and the fixture that serves them to a real
// controller in a shown window. SetUp makes the company first, then registers fixed replies, and a
// handler for the paths whose answer depends on the request. report() opens a controller on the
// drafts shell, and a test then reads the screen, the drafts kept by the shell, or the requests
// recorded by the server. The JSON is joined from plain strings without escaping, so the arguments
// must hold no quotes or backslashes.
inline std::string stockRow(const std::string &id, const std::string &code, const std::string &ar,
                            const std::string &en, const std::string &available,
                            const std::string &sold = "0") {
    // sold fills both sold and totalOut, and available fills both available and current; the other
    // figures are the same in each row.
    return R"({"itemId":")" + id + R"(","code":")" + code + R"(","name":")" + ar + R"(","nameEn":")" + en +
           R"(","unit":"حبة","reorderLevel":"2","purchasePrice":"2","purchaseWithTax":"2.32","cost":"2.1",)"
           R"("salePrice":"3","wholesalePrice":"0","taxPercent":"16","carriedForward":"4","counted":"0",)"
           R"("purchased":"6","in":"0","totalIn":"6","sold":")" +
           sold + R"(","out":"0","disposed":"0","totalOut":")" + sold + R"(","available":")" + available +
           R"(","laterIn":"0","laterOut":"1","current":")" + available + R"(","value":"21"})";
}

// The totals are written by hand and must follow the rows: 10 + 4 + 3 = 17 in quantity and 3 × 21
// = 63 in value.
inline std::string stockReply() {
    return R"({"count":3,"totalQuantity":"17","totalValue":"63","rows":[)" +
           stockRow("i1", "A1", "مسامير", "Nails", "10", "0") + "," +
           stockRow("i2", "B2", "براغي", "Screws", "4", "2") + "," +
           stockRow("i3", "C3", "صواميل", "Bolts", "3") + "]}";
}

// The running balances are fixed and follow a carried amount of 5: 5 + 8 = 13 after the purchase,
// 13 - 3 = 10 after the sale. The sale names a store, "gone", that is not among the company's
// stores, and has a cost centre where the purchase has a party.
inline std::string movementReply(const std::string &carried) {
    return R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","carriedForward":")" + carried +
           R"(","totalIn":"8","totalOut":"3","balance":"10","rows":[)"
           R"({"documentType":"purchaseInvoice","documentId":"p7","move":"purchase","date":"2026-03-02",)"
           R"("number":7,"in":"8","out":"0","balance":"13","unitPrice":"2",)"
           R"("party":{"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers"},"storeId":"s1"},)"
           R"({"documentType":"salesInvoice","documentId":"s9","move":"sale","date":"2026-03-09","number":9,)"
           R"("in":"0","out":"3","balance":"10","unitPrice":"0","storeId":"gone",)"
           R"("costCentre":{"id":"c9","code":"9","nameAr":"المبيعات","nameEn":"Sales"}}]})";
}

inline ReportBooks::Setup reportCompany() {
    ReportBooks::Setup setup = stockCompany();
    setup.permissions << u"items.view"_s << u"items.manage"_s << u"purchases.manage"_s;
    return setup;
}

// A shell that keeps the drafts the report hands over.
class DraftShell : public ScreenStack {
public:
    QList<kit::StockDraft> vouchers;
    QList<kit::InvoiceDraft> invoices;
    QStringList movements;
    void openStockVoucher(const kit::StockDraft &draft) override { vouchers.append(draft); }
    void openSalesInvoice(const kit::InvoiceDraft &draft) override { invoices.append(draft); }
    void openItemMovement(const QString &itemId) override { movements.append(itemId); }
};

class StockReportsTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    DraftShell shell;
    // Atomic because the handler reads it on the server's thread. It differs from the three ids a
    // change sends, so a test can tell the server's count from its own.
    std::atomic<int> changedCount = 2;

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(reportCompany());
        shell.books = company->data.books;
        company->data.reply("GET " + stockBase + "/stock/report", ScriptedReply::json(200, stockReply()));
        company->data.reply("POST " + stockBase + "/items/merge", ScriptedReply::empty(204));
        company->data.reply("POST " + stockBase + "/items/move-code", ScriptedReply::empty(204));
        // Goes through answer() because that handler is asked first; otherwise the company's own
        // movement answer, made from the quantity on hand, would be sent instead.
        company->answer([this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.path == stockBase + "/stock/movement")
                return ScriptedReply::json(
                    200,
                    movementReply(request.query.find("from=2026-03-01") != std::string::npos ? "5" : "0"));
            if (request.path == stockBase + "/items/i1")
                return ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"));
            if (request.path == stockBase + "/items/change")
                return ScriptedReply::json(200, R"({"count":)" + std::to_string(changedCount.load()) + "}");
            return std::nullopt;
        });
    }
    void TearDown() override {
        // Destroying the company stops its server, so the handler can no longer read this fixture
        // when its members go.
        company.reset();
        BothLanguages::TearDown();
    }
    StockReportController *report(S::StockLayout layout, kit::StockOptions options = {}) {
        auto *screen = new StockReportController(company->data.books, layout, std::move(options),
                                                 period("2026-03-01", "2026-03-31"));
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1200, 640});
        spinUntil([&] { return screen->listsArrived; }, 5000);
        idle(*screen);
        return screen;
    }
    // rfind from position 0 matches only the beginning of a line, so "GET /stock/report" also
    // counts the requests that carry a query.
    int sent(const std::string &start) const {
        int n = 0;
        for (const std::string &line : company->data.sent())
            if (line.rfind(start, 0) == 0)
                ++n;
        return n;
    }
    std::string lastQuery(const std::string &path) const {
        return lastSentQuery(company->data, stockBase + path);
    }
};

} // namespace stock_reports_testing
