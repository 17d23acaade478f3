/*
 * Describes the paged list screens in one table, so that a single test can be run over all of
 * them, and plays the server's side of paging. Each entry joins a path and page size with the
 * functions that write a record, wrap a page and open the screen. servePages() cuts numbered
 * records into pages with those functions, and pageRequests() later reads from the server's log
 * what the screen asked for. The remaining helpers look at the selected row of a grid.
 */
#include "ui/PagedLists.h"

#include "AccountingUI/cheques/OperationListController.h"
#include "AccountingUI/orders/OrderListController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/stock/StockVoucherListController.h"
#include "AccountingUI/treasury/VoucherListController.h"
#include "ui/AdminSupport.h"

#include <QTableView>

#include <algorithm>

namespace S = Components::Schemas;

namespace ui_testing {

namespace {

// As in the other record writers here, the id is a fixed prefix and the number, so 1001 gives
// i1001. The prefix must match the one in the table below.
std::string invoiceJson(int n) {
    return R"({"id":"i)" + std::to_string(n) +
           R"(","kind":"sale","status":"posted","date":"2026-03-15",)"
           R"("number":)" +
           std::to_string(n) +
           R"(,"storeId":"s1","paymentMode":"cash","total":"100","discountAmount":"0","net":"100",)"
           R"("tax":"0","grandTotal":"100","author":"Sam","createdAt":"2026-03-15T08:00:00Z"})";
}

std::string journalJson(int n) {
    return R"({"id":"j)" + std::to_string(n) +
           R"(","status":"posted","kind":"standard","date":"2026-03-05",)"
           R"("number":)" +
           std::to_string(n) + R"(,"numberText":")" + std::to_string(n) +
           R"(","branchId":"b1","description":"Supplier payment","total":"1250.5","author":"Sam"})";
}

// An item has no number field, so n appears as its code and in both names.
std::string itemJson(int n) {
    const std::string id = std::to_string(n);
    return R"({"id":"t)" + id + R"(","version":1,"code":")" + id + R"(","name":"صنف )" + id +
           R"(","nameEn":"Item )" + id + R"(","isActive":true,"prices":{"sale":"1.5"}})";
}

// The id sits inside the nested attachment, not at the top level, and all hits point to the same
// document id while their document numbers differ.
std::string hitJson(int n) {
    return R"({"attachment":)" + attachmentJson("h" + std::to_string(n), "scan.pdf", "pdf", 2048) +
           R"(,"documentType":"journal","documentId":"j1","documentNumber":")" + std::to_string(n) +
           R"(","documentDate":"2026-03-05"})";
}

std::string chequeJson(int n) {
    return R"({"id":"c)" + std::to_string(n) +
           R"(","voucherId":"v1","direction":"received","state":"open",)"
           R"("number":")" +
           std::to_string(n) +
           R"(","dueDate":"2026-04-01","amount":"50.5","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل",)"
           R"("nameEn":"Amal Co"},"drawnOn":"Arab Bank","drawer":"Amal"})";
}

std::string stockVoucherJson(int n) {
    return R"({"id":"s)" + std::to_string(n) +
           R"(","kind":"in","status":"posted","date":"2026-03-05",)"
           R"("number":)" +
           std::to_string(n) + R"(,"storeId":"s1","total":"10.5","isConverted":false,"author":"Sam"})";
}

std::string voucherJson(int n) {
    return R"({"id":"v)" + std::to_string(n) +
           R"(","kind":"receipt","status":"posted","date":"2026-03-05",)"
           R"("number":)" +
           std::to_string(n) +
           R"(,"party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},"total":"150.5",)"
           R"("cashAmount":"100","otherAmount":"0","chequesAmount":"50.5","author":"Sam"})";
}

std::string orderJson(int n) {
    return R"({"id":"o)" + std::to_string(n) +
           R"(","kind":"quotation","status":"open","date":"2026-03-05",)"
           R"("number":)" +
           std::to_string(n) +
           R"(,"net":"100","tax":"16","grandTotal":"116","isConverted":false,"author":"Sam"})";
}

std::string operationJson(int n) {
    return R"({"id":"d)" + std::to_string(n) +
           R"(","kind":"deposit","direction":"received","status":"posted","date":"2026-03-05","number":)" +
           std::to_string(n) +
           R"(,"account":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank"},"total":"100"})";
}

// total counts the whole list, not this page; records is already joined with commas and may be
// empty, which gives an empty array.
std::string counted(int total, const std::string &records) {
    return R"({"totalCount":)" + std::to_string(total) + R"(,"items":[)" + records + "]}";
}

// Adds the sum some lists send with a page. It stays 0 whatever the records hold, so it is no use
// for checking amounts.
std::string summed(int total, const std::string &records) {
    return R"({"totalCount":)" + std::to_string(total) + R"(,"totalAmount":"0","items":[)" + records + "]}";
}

} // namespace

const std::vector<PagedList> &pagedLists() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. servePages() depends on that.
    static const std::vector<PagedList> lists = {
        {"sales invoices", "/invoices", 100, invoiceJson, "i",
         [](int total, const std::string &records) {
             // Invoices send three sums beside the count, so neither shared wrapper fits.
             return R"({"totalCount":)" + std::to_string(total) +
                    R"(,"net":"0","tax":"0","grandTotal":"0","items":[)" + records + "]}";
         },
         [](ui::AppController &app) { app.openInvoiceList(S::InvoiceKind::sale, false, false); }},
        {"journals", "/journals", 100, journalJson, "j", counted,
         [](ui::AppController &app) { openInOwnTab(app, ui::ScreenKind::journals); }},
        {"items", "/items", 200, itemJson, "t", counted, [](ui::AppController &app) { app.openItemList(); }},
        {"cheque register", "/cheques", 100, chequeJson, "c",
         [](int total, const std::string &records) {
             return R"({"totalCount":)" + std::to_string(total) + R"(,"totalAmount":"0","items":[)" +
                    records + "]}";
         },
         [](ui::AppController &app) { openInOwnTab(app, ui::ScreenKind::cheques); }},
        {"archive", "/attachments", 100, hitJson, "h",
         [](int total, const std::string &records) {
             // The archive names its count total, where the other lists here use totalCount.
             return R"({"total":)" + std::to_string(total) + R"(,"items":[)" + records + "]}";
         },
         [](ui::AppController &app) { openInOwnTab(app, ui::ScreenKind::archive); }, 0},
        {"stock in", "/stock/vouchers", 100, stockVoucherJson, "s", summed,
         [](ui::AppController &app) {
             app.push(new ui::StockVoucherListController(app.openBooks(), S::StockVoucherKind::_in, {}));
         }},
        {"receipts", "/vouchers", 100, voucherJson, "v", summed,
         [](ui::AppController &app) {
             app.push(new ui::VoucherListController(app.openBooks(), S::VoucherKind::receipt, {}));
         }},
        {"quotations", "/orders", 100, orderJson, "o",
         [](int total, const std::string &records) {
             return R"({"totalCount":)" + std::to_string(total) + R"(,"grandTotal":"0","items":[)" + records +
                    "]}";
         },
         [](ui::AppController &app) { ui::OrderListController::open(&app, S::OrderKind::quotation, false); }},
        {"deposits", "/cheque-operations", 100, operationJson, "d", counted,
         [](ui::AppController &app) {
             app.push(new ui::OperationListController(app.openBooks(), kit::ChequeWork::deposit));
         }},
    };
    return lists;
}

QString selectedRecord(ui::Grid &grid) {
    const int row = grid.selectedRow();
    // Gives an empty string when no row is selected or the grid has no recordKey, so callers can
    // compare without checking first.
    return row >= 0 && grid.recordKey ? grid.recordKey(row).toString() : QString();
}

// The screen must keep at least one grid: front() on an empty list is undefined. The grid still
// belongs to the screen, so the reference must not outlive it.
ui::Grid &keptGrid(ui::ScreenController *screen) {
    return *screen->keptGrids().front();
}

bool rowInView(ui::Grid &grid) {
    QTableView *table = grid.table();
    const int row = grid.selectedRow();
    // Judged by the row's first cell, in viewport coordinates. Touching the viewport is enough, so
    // a row cut off at the edge counts as in view.
    return row >= 0 && table->viewport()->rect().intersects(table->visualRect(table->model()->index(row, 0)));
}

// Numbers the records upward from 1001 less above, so the same record keeps its number when rows
// are added before it. With total 5 and above 2 they run from 999 to 1003; with gone 1001 that one
// is left out and the count served is 4. An empty gone removes nothing, since no number equals an
// empty optional.
void servePages(ShellServer &server, const PagedList &list, int total, int above, std::optional<int> gone) {
    std::vector<int> numbers;
    for (int at = 0; at < total; ++at)
        if (1001 + at - above != gone)
            numbers.push_back(1001 + at - above);
    // The handler runs after this function has returned, so it holds its own copy of the numbers.
    // The list is held by reference and must live as long as the handler.
    server.servePages(list.path, [&list, numbers](int page, int size) {
        std::string records;
        // A request without a size gets the list's own page size, and a page below 1 is treated as
        // the first. For 250 records at 100 a page, page 3 starts at 200 and holds the last 50;
        // page 4 starts past the end and comes back empty with the count still 250.
        const int rows = size > 0 ? size : list.pageSize;
        const int first = (std::max(page, 1) - 1) * rows;
        for (int at = first; at < std::min(first + rows, int(numbers.size())); ++at)
            records += (records.empty() ? "" : ",") + list.record(numbers[at]);
        return list.body(int(numbers.size()), records);
    });
}

PageRequests pageRequests(const ShellServer &server, const PagedList &list) {
    PageRequests asked;
    for (const testing_support::RecordedRequest &request : server.server.requests()) {
        const std::size_t company = request.path.find("/companies/");
        // Skips the 11 characters of /companies/ and finds the slash after the company's id. For
        // /companies/c1/orders the rest is /orders. The rest must equal the list's path, so
        // /orders/step is not counted as a page read.
        const std::size_t below =
            company == std::string::npos ? company : request.path.find('/', company + 11);
        if (request.method != "GET" || below == std::string::npos || request.path.substr(below) != list.path)
            continue;
        ++asked.reads;
        // The added & lets the parameter match at the start of the query too, and keeps out longer
        // names that end the same way. It also shifts positions by one, hence 9 and not 10 below:
        // in page=2&pageSize=100 the match is at 7, and 7 + 9 = 16 is where 100 begins. A request
        // without the parameter is recorded as size 0.
        const std::size_t size = ("&" + request.query).find("&pageSize=");
        asked.sizes.insert(size == std::string::npos ? 0 : std::atoi(request.query.c_str() + size + 9));
    }
    return asked;
}

} // namespace ui_testing
