/*
 * Supplies the table of screens that gesture tests play on, and the scripted service that stands
 * behind them. Each entry of the table joins an opener, the functions that find the screen's
 * fields, table, party and editing state, the gestures to draw from, and the reads that may be
 * made to fail. A test looks an entry up by name, sets up a company for it, opens its screen and
 * sends the requests to answerOf, which tries the named failures before the ordinary answers.
 * failsRead tells beforehand which reads will fail, using the same matching as answerOf, so the
 * two have to change together. The answers keep no state: a saved document has a fixed id and
 * number, and only the request's method changes its version.
 */
#include "ui/QuickKinds.h"

#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/hr/EmployeeController.h"
#include "AccountingUI/invoices/Counter.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/JournalSupport.h"
#include "ui/OrdersSupport.h"

#include <QComboBox>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using held_shell::LockedShell;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;
using C = ui::LineColumn;

namespace quick_hands {

namespace {

// ---- Opening

// The screen pushed on the tab in view, waited for until its opening ended.
template <class Screen> Screen *pushed(LockedShell &shell, Screen *screen, bool (*ready)(Screen &)) {
    // The push comes first because the wait is on the opening it starts. The wait ends only when
    // the screen's own test holds, it is not busy and the input gate no longer keeps it; a gesture
    // sent earlier could meet a half-opened screen. The wait's outcome is not looked at, so the
    // screen is returned even if the limit of 5000 runs out.
    shell.push(screen);
    spinUntil([&] { return ready(*screen) && !screen->isBusy && !ui::InputGate::keeps(*screen); }, 5000);
    return screen;
}

// The plainest readiness test, for screens that need no loaded data beyond being in edit mode.
// Openers that also depend on a list or a suggestion pass a test of their own.
template <class Screen> bool editing(Screen &screen) {
    return screen.isEditing;
}

// The keys start in the first line's cell of the column.
ui::ScreenController *inCell(ui::LinesController *screen, C column) {
    // With no editor for that cell the focus stays where it was and the screen is still returned,
    // so a missing cell shows up later, as keys that go elsewhere.
    if (QLineEdit *cell = screen->textField(column, 0))
        cell->setFocus();
    return screen;
}

ui::ScreenController *openSale(LockedShell &shell) {
    return inCell(held_shell::openNewSale(shell), C::code);
}

// A new invoice of the kind (`quick`: the counter's), its opening ended.
ui::ScreenController *openInvoice(LockedShell &shell, S::InvoiceKind kind, bool quick) {
    // The wait inside pushed is over before inCell asks for the cell, so the focus is set on a
    // screen that is already editing.
    return inCell(pushed(shell, new ui::InvoiceController(shell.company.data.books, kind, quick),
                         editing<ui::InvoiceController>),
                  C::code);
}

// The counter is a sale invoice with the quick flag set, which is why answerOf needs no case for
// it and gives it saved invoices of kind sale.
ui::ScreenController *openCounter(LockedShell &shell) {
    return openInvoice(shell, S::InvoiceKind::sale, true);
}

ui::ScreenController *openQuotation(LockedShell &shell) {
    return inCell(pushed(shell, new ui::OrderController(shell.company.data.books, S::OrderKind::quotation),
                         editing<ui::OrderController>),
                  C::code);
}

ui::ScreenController *openStockIn(LockedShell &shell) {
    return inCell(held_shell::openNewStockIn(shell), C::code);
}

ui::ScreenController *openPurchase(LockedShell &shell) {
    return openInvoice(shell, S::InvoiceKind::purchase, false);
}

// A transfer to the second store: the store it goes to typed as a user types it, the keys then in the first
// line's code.
ui::ScreenController *openTransfer(LockedShell &shell) {
    // Editing alone is not enough here: the stores must have arrived before a store number is
    // typed. The plus sign turns the lambda into a plain function pointer, without which the
    // template could not deduce Screen from that argument.
    auto *transfer = pushed(
        shell, new ui::StockVoucherController(shell.company.data.books, S::StockVoucherKind::transfer),
        +[](ui::StockVoucherController &voucher) { return voucher.isEditing && !voucher.stores.isEmpty(); });
    if (QLineEdit *store = transfer->toStoreField) {
        // Qt gives keyboard focus only within the active window, so the main window is made active
        // before the field asks for focus.
        QApplication::setActiveWindow(shell.app->main);
        store->setFocus();
        typeText(store, u"2"_s);
        QTest::keyClick(store, Qt::Key_Tab);
        // Tab leaves the store field, and the chosen store may reach the draft later than the key
        // press. The wait keeps the focus from moving to the lines while toStore is still empty or
        // the gate still keeps the screen.
        spinUntil([&] { return transfer->draft.toStore.has_value() && !ui::InputGate::keeps(*transfer); },
                  5000);
    }
    return inCell(transfer, C::code);
}

ui::ScreenController *openJournal(LockedShell &shell) {
    return inCell(pushed(
                      shell, new ui::JournalEntryController(shell.company.data.books),
                      +[](ui::JournalEntryController &entry) {
                          // Besides editing, the entry must have its suggested value; without this
                          // test the first gestures could run while that value was still on its
                          // way.
                          return entry.isEditing && entry.suggested.has_value();
                      }),
                  C::account);
}

// A receipt as the menu opens it: the newest saved one read (none here), then a new one with its default
// accounts; the keys start in its party field.
ui::ScreenController *openReceipt(LockedShell &shell) {
    auto *receipt = pushed(
        shell, new ui::VoucherController(shell.company.data.books, S::VoucherKind::receipt),
        +[](ui::VoucherController &voucher) {
            // Exactly three links are awaited. If the screen came to load another number of them,
            // this test would never hold and each opening would last until the wait's limit.
            return voucher.isEditing && voucher.links.size() == 3 && voucher.suggested.has_value();
        });
    receipt->partyField->setFocus();
    return receipt;
}

// A new cheque return, its offered cheques read; the keys start in its first number cell.
ui::ScreenController *openChequeReturn(LockedShell &shell) {
    auto *operation = pushed(
        shell, new ui::ChequeOperationController(shell.company.data.books, kit::ChequeWork::_return),
        +[](ui::ChequeOperationController &screen) {
            // The offered cheques come from the answer to a query with state=collected, which
            // holds two. The other answer to that path is an empty list, on which this test would
            // not pass.
            return screen.isEditing && !screen.offered.isEmpty() && screen.suggested.has_value();
        });
    // The layout is settled before the first row's editor is asked for. As in inCell, a null
    // editor leaves the focus alone.
    settleLayout(shell.app->main);
    if (QLineEdit *number = operation->textField(ui::ChequeOperationController::Column::number, 0))
        number->setFocus();
    return operation;
}

// The card of the first employee, read only until Ctrl+E.
ui::ScreenController *openEmployee(LockedShell &shell) {
    ui::ScreenController *made =
        testing_support::run(ui::EmployeeController::opened(shell.company.data.books, u"e1"_s));
    auto *card = qobject_cast<ui::EmployeeController *>(made);
    // The cast gives null for any other kind of screen as well as for null itself. Such a result
    // is handed back as it came, neither pushed nor waited for.
    if (!card)
        return made;
    // Readiness is the saved card having arrived, not isEditing: the card opens read only, so a
    // wait for editing would run to its limit.
    return pushed(
        shell, card, +[](ui::EmployeeController &shown) { return shown.saved.has_value(); });
}

// ---- What the gestures click

// A document's header fields in the screen's own fixed order, those its draft does not show now among them (a
// customer's name once a customer is chosen, the tax while untaxed), so that a step names the same field in
// both runs; those it never places are none of them.
QList<QWidget *> linesFields(ui::ScreenController &screen) {
    // This cast is not checked at run time, and the same goes for the other static casts among
    // these functions. A kind may list linesFields only if its opener makes a LinesController.
    auto &lines = static_cast<ui::LinesController &>(screen);
    // The general list serves journals and stock vouchers. Invoices and orders replace it with an
    // order of their own, which also covers fields that are hidden at the moment.
    QList<QWidget *> all = lines.headerFields() + lines.extraHeaderFields();
    if (const auto *invoice = qobject_cast<ui::InvoiceController *>(&screen))
        all = invoice->headerControls();
    else if (const auto *order = qobject_cast<ui::OrderController *>(&screen))
        all = order->headerFieldsInOrder();
    // The filter asks whether a field sits inside the screen, not whether it is visible. A test on
    // visibility would shift the positions whenever the draft hid a field, and the same step would
    // then name another one.
    QList<QWidget *> placed;
    for (QWidget *field : all)
        if (field && screen.isAncestorOf(field))
            placed.append(field);
    return placed;
}

QTableView *linesTable(ui::ScreenController &screen) {
    return static_cast<ui::LinesController &>(screen).table;
}

bool linesEditing(ui::ScreenController &screen) {
    return static_cast<ui::LinesController &>(screen).isEditing;
}

// One function serves several classes, hence the checked casts. Stock vouchers are neither
// invoices nor orders, so stockIn and transfer get null although they list this function; callers
// must be ready for that.
QLineEdit *documentParty(ui::ScreenController &screen) {
    if (auto *invoice = qobject_cast<ui::InvoiceController *>(&screen))
        return invoice->partyField;
    if (auto *order = qobject_cast<ui::OrderController *>(&screen))
        return order->partyField;
    return nullptr;
}

// Fills the party place for kinds that have none (journal, chequeReturn and employee), so that the
// entry still holds a callable function instead of a null pointer.
QLineEdit *noParty(ui::ScreenController &) {
    return nullptr;
}

// Every field a receipt may show, in its order; those its draft has not called for yet stay hidden.
QList<QWidget *> receiptFields(ui::ScreenController &screen) {
    auto &v = static_cast<ui::VoucherController &>(screen);
    // The order is part of the contract: a step picks a field by its position, so moving an entry
    // changes what a recorded step clicks.
    return {v.dateField,      v.referenceField,   v.centreField, v.totalField,        v.partyField,
            v.cashField,      v.cashAccountField, v.otherField,  v.otherAccountField, v.chequesField,
            v.collectorField, v.percentField,     v.notesField};
}

QTableView *receiptTable(ui::ScreenController &screen) {
    return static_cast<ui::VoucherController &>(screen).table;
}

QLineEdit *receiptParty(ui::ScreenController &screen) {
    return static_cast<ui::VoucherController &>(screen).partyField;
}

// Used by both the receipt and the cheque return, so both controllers have to derive from
// TypingScreen.
bool typingEditing(ui::ScreenController &screen) {
    return static_cast<ui::TypingScreen &>(screen).isEditing;
}

QList<QWidget *> operationFields(ui::ScreenController &screen) {
    auto &o = static_cast<ui::ChequeOperationController &>(screen);
    return {o.dateField, o.centreField, o.notesField};
}

QTableView *operationTable(ui::ScreenController &screen) {
    return static_cast<ui::ChequeOperationController &>(screen).table;
}

// A card's fields over all its pages, each by the control that takes its keys.
QList<QWidget *> cardFields(ui::ScreenController &screen) {
    QList<QWidget *> fields;
    // A field without a key widget is left out rather than added as null, so positions in the
    // result count only the fields that can take keys.
    for (ui::CardField *field : static_cast<ui::CardBase &>(screen).allFields())
        if (QWidget *control = field->keyWidget())
            fields.append(control);
    return fields;
}

QTableView *noTable(ui::ScreenController &) {
    return nullptr;
}

bool cardEditing(ui::ScreenController &screen) {
    return static_cast<ui::CardBase &>(screen).isEditing;
}

// ---- The steps each kind draws

using G = Gesture;
// What every document screen takes: typing first, then clicks, commands and the window's own gestures.
const std::vector<Gesture> lineSteps = {
    G::code,       G::code,      G::code,      G::unknownCode, G::tab,          G::tab,
    G::tab,        G::tab,       G::enter,     G::linefeed,    G::quantity,     G::quantity,
    G::quantity,   G::clickCell, G::clickCell, G::clickHeader, G::clickCaption, G::clickBlank,
    G::clickSpace, G::saveKey,   G::saveF2,    G::saveButton,  G::saveMenu,     G::next,
    G::previous,   G::edit,      G::create,    G::escape,      G::language,     G::tabAway,
    G::lock,       G::toolbar,   G::list,      G::lockKeys,    G::clickText,    G::saveHangs,
};
// A document whose lines have a Total of their own.
const std::vector<Gesture> totalSteps = [] {
    // Works on a copy, because journal and chequeReturn use lineSteps as it is. Both lists live in
    // this file and lineSteps is defined first, so it is already filled when this runs. An entry's
    // repeats set its weight: 36 steps become 37 here, with clickTotal one of them and code three.
    std::vector<Gesture> steps = lineSteps;
    steps.push_back(G::clickTotal);
    return steps;
}();

// A card: its fields and pages, no lines, Edit drawn twice as often since it opens read only.
const std::vector<Gesture> cardSteps = {
    G::code,        G::code,         G::code,       G::tab,        G::tab,         G::tab,
    G::tab,         G::enter,        G::quantity,   G::quantity,   G::clickHeader, G::clickHeader,
    G::clickHeader, G::clickCaption, G::clickSpace, G::pageTab,    G::pageTab,     G::pageKey,
    G::pageKey,     G::saveKey,      G::saveF2,     G::saveButton, G::saveMenu,    G::next,
    G::previous,    G::edit,         G::edit,       G::create,     G::escape,      G::language,
    G::tabAway,     G::lock,         G::toolbar,    G::lockKeys,   G::clickText,   G::saveHangs,
};

// Takes the list by value, so the shared lists are never changed. The counter, for example, adds
// three steps to the 37 of totalSteps and gets 40, two of them finalCancel.
std::vector<Gesture> with(std::vector<Gesture> steps, std::initializer_list<Gesture> more) {
    steps.insert(steps.end(), more);
    return steps;
}

// These codes are both typed by the gestures and taken by failsRead as the only codes that have an
// item. A code added here must therefore really exist in the company, and the unknown code Z9 must
// stay out.
const QStringList itemCodes = {u"A1"_s, u"B2"_s, u"S9"_s};

// The reads a document screen's gestures make: a code's item and a step.
const Failing itemFails = {"code.500", "/items/by-code", "B2", 500};
// The path is matched as a part of the request's path, so this one entry covers /invoices/step,
// /vouchers/step, /cheque-operations/step and the like. It differs from stepFails in its status,
// which answerOf turns into a "forbidden" error instead of an "internal" one.
const Failing stepRefused = {"step.403", "/step", "", 403};
const Failing stepFails = {"step.500", "/step", "", 500};

// ---- The answers

const std::string employee(const std::string &id, const std::string &code, const std::string &ar,
                           const std::string &en, int version) {
    // The phone ends with what follows the code's first two characters: "5.1" gives "1" and so
    // 07901. The code must have at least two characters, or substr throws. The values go into the
    // JSON unescaped, so they may not contain quotes.
    return R"({"accountId":")" + id + R"(","code":")" + code + R"(","nameAr":")" + ar + R"(","nameEn":")" +
           en + R"(","version":)" + std::to_string(version) + R"(,"card":{"phone":"0790)" + code.substr(2) +
           R"(","jobTitle":"محاسب"}})";
}

// Each account starts with a comma, because companyOf appends the text to accounts that are
// already listed. The ids e1 to e3 must match those that staffAnswer serves.
const std::string staffAccounts = [] {
    const auto account = [](const char *id, const char *code, const char *ar, const char *en, bool group) {
        return std::string(R"(,{"id":")") + id + R"(","code":")" + code + R"(","nameAr":")" + ar +
               R"(","nameEn":")" + en + R"(","type":"employee","class":"liabilities","isGroup":)" +
               (group ? "true" : "false") + R"(,"isActive":true})";
    };
    return account("g5", "5", "الموظفون", "Staff", true) +
           account("e1", "5.1", "سامر خليل", "Samer Khalil", false) +
           account("e2", "5.2", "ليلى حداد", "Laila Haddad", false) +
           account("e3", "5.3", "عمر ناصر", "Omar Nasser", false);
}();

// `invoice` and `voucher`: the kinds the saved invoices and stock vouchers are of.
std::optional<ScriptedReply> documentAnswer(const RecordedRequest &request, const std::string &below,
                                            const std::string &invoice, const std::string &voucher) {
    // Only a step with go=previous finds a document. The saved one counts as the newest, so any
    // other step gets a 404 notFound, here and in the treasury and journal answers.
    const bool back = request.query.find("go=previous") != std::string::npos;
    // A PUT answers with version 2 and other requests with version 1. The body sent is not read,
    // so a second PUT gives version 2 again.
    const bool put = request.method == "PUT";
    const auto json = [](const std::string &body) { return ScriptedReply::json(200, body); };
    if (below == "/invoices/step")
        return back ? json(savedInvoice("n0", invoice, 26)) : ScriptedReply::error(404, "notFound");
    // The method has to be tested too, since the same path with GET is the list. The new invoice
    // is n1 with number 27, one after the saved n0 with 26.
    if (below == "/invoices" && request.method == "POST")
        return json(savedInvoice("n1", invoice, 27));
    // F5's list: the one saved before.
    if (below == "/invoices" && request.method == "GET")
        return json(
            R"({"totalCount":1,"net":"10","tax":"0","grandTotal":"10","items":[{"id":"n0","kind":")" +
            invoice +
            R"(","status":"posted","date":"2026-03-15","number":26,"storeId":"s1","paymentMode":"cash",)"
            R"("total":"10","discountAmount":"0","net":"10","tax":"0","grandTotal":"10",)"
            R"("author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z"}]})");
    if (below == "/invoices/n1")
        return json(savedInvoice("n1", invoice, 27, "posted", put ? 2 : 1));
    if (below == "/invoices/n0")
        return json(savedInvoice("n0", invoice, 26, "posted", put ? 2 : 1));
    // p1 and r1 get the same figures; r1 is the supplier account that the purchase kind adds to
    // its company.
    if (below == "/invoices/party/p1" || below == "/invoices/party/r1")
        return json(R"({"balance":"-250","creditLimit":"1000","paysCash":true})");
    if (below == "/orders/step")
        return back ? json(order("o0", "quotation", 13)) : ScriptedReply::error(404, "notFound");
    if (below == "/orders" && request.method == "POST")
        return json(order("o1", "quotation", 14));
    // The id is cut from the path: "/orders/" has 8 characters, so "/orders/o1" leaves "o1". The
    // stock vouchers below do the same with 16. A changed path needs a changed count.
    if (below == "/orders/o1" || below == "/orders/o0")
        return json(
            order(below.substr(8), "quotation", below == "/orders/o1" ? 14 : 13, "open", "", put ? 2 : 1));
    // The suggested number equals the one a POST to /orders then returns, 14, so the number does
    // not jump when the order is saved.
    if (below == "/orders/next-number")
        return json("14");
    // F5's lists of orders and stock vouchers, as of invoices: the one saved before.
    if (below == "/orders" && request.method == "GET")
        return json(R"({"totalCount":1,"grandTotal":"17.4","items":[{"id":"o0","kind":"quotation",)"
                    R"("status":"open","date":"2026-03-15","number":13,"net":"15","tax":"2.4",)"
                    R"("grandTotal":"17.4","isConverted":false,"author":"Sam Carter"}]})");
    if (below == "/stock/vouchers" && request.method == "GET")
        return json(R"({"totalCount":1,"totalAmount":"10","items":[{"id":"v0","kind":")" + voucher +
                    R"(","status":"posted","date":"2026-03-15","number":13,"storeId":"s1",)" +
                    (voucher == "transfer" ? R"("toStoreId":"s2",)" : "") +
                    R"("total":"10","isConverted":false,"author":"Sam Carter"}]})");
    if (below == "/stock/vouchers/step")
        return back ? json(stockVoucher("v0", voucher, 13)) : ScriptedReply::error(404, "notFound");
    if (below == "/stock/vouchers" && request.method == "POST")
        return json(stockVoucher("v1", voucher, 14));
    if (below == "/stock/vouchers/v1" || below == "/stock/vouchers/v0")
        return json(stockVoucher(below.substr(16), voucher, below.ends_with("v1") ? 14 : 13, "posted", "",
                                 put ? 2 : 1));
    // An empty result means the path is not one of these, and answerOf goes on to the next group.
    return std::nullopt;
}

// A saved receipt: the one the save makes (v1, number 8) or the one before it (v0, number 7).
std::string receipt(const std::string &id, int version) {
    std::string made = cashReceipt;
    const auto replace = [&](const std::string &from, const std::string &to) {
        // Only the first match is replaced, and text that is not found leaves the receipt
        // unchanged. The fragments must therefore match the spelling of cashReceipt exactly,
        // spaces included.
        if (const size_t at = made.find(from); at != std::string::npos)
            made.replace(at, from.size(), to);
    };
    replace(R"("version":1)", R"("version":)" + std::to_string(version));
    // The template already is v1 with number 8, so only v0 needs its id and number changed, to v0
    // and 7.
    if (id == "v0") {
        replace(R"("id":"v1")", R"("id":"v0")");
        replace(R"("number":8)", R"("number":7)");
    }
    return made;
}

const std::string offeredCheques =
    R"({"totalCount":2,"totalAmount":"0","items":[)" +
    chequeJson("q1", "100232", "2026-04-01", "50.5", "received", "collected") + "," +
    chequeJson("q2", "100240", "2026-04-09", "30", "received", "collected") + "]}";

std::optional<ScriptedReply> treasuryAnswer(const RecordedRequest &request, const std::string &below) {
    const bool back = request.query.find("go=previous") != std::string::npos;
    const int version = request.method == "PUT" ? 2 : 1;
    const auto json = [](const std::string &body) { return ScriptedReply::json(200, body); };
    if (below == "/vouchers/step")
        return back ? json(receipt("v0", 1)) : ScriptedReply::error(404, "notFound");
    if (below == "/vouchers" && request.method == "POST")
        return json(receipt("v1", 1));
    if (below == "/vouchers/v1" || below == "/vouchers/v0")
        return json(receipt(below.substr(10), version));
    // Only a query for collected cheques gets the two offered ones; any other gets a valid empty
    // list rather than an error.
    if (below == "/cheques")
        return json(request.query.find("state=collected") != std::string::npos
                        ? offeredCheques
                        : std::string(R"({"totalCount":0,"totalAmount":"0","items":[]})"));
    // The saved operations hold the same cheque q1 that the list offers, so a return read back
    // shows a cheque the user could have picked.
    const std::string cheque = chequeJson("q1", "100232", "2026-04-01", "50.5", "received", "collected");
    if (below == "/cheque-operations/next-number")
        return json("5");
    if (below == "/cheque-operations/step")
        return back ? json(chequeOperationJson("c0", "return", "posted", 4, {cheque}))
                    : ScriptedReply::error(404, "notFound");
    if (below == "/cheque-operations" && request.method == "POST")
        return json(chequeOperationJson("c1", "return", "posted", 5, {cheque}));
    if (below == "/cheque-operations/c1" || below == "/cheque-operations/c0") {
        std::string made = chequeOperationJson(below.substr(19), "return", "posted",
                                               below.ends_with("c1") ? 5 : 4, {cheque});
        // The 11 is the length of the text "version":1 with its quotes. chequeOperationJson has to
        // contain that text, since there is no check before the replacement as there is in
        // receipt.
        if (version == 2)
            made.replace(made.find(R"("version":1)"), 11, R"("version":2)");
        return json(made);
    }
    return std::nullopt;
}

std::optional<ScriptedReply> journalAnswer(const RecordedRequest &request, const std::string &below) {
    const bool back = request.query.find("go=previous") != std::string::npos;
    const auto json = [](const std::string &body) { return ScriptedReply::json(200, body); };
    if (below == "/journals/next-number")
        return json("12");
    if (below == "/journals/step")
        return back ? json(journalJson("j0", 1, "posted")) : ScriptedReply::error(404, "notFound");
    if (below == "/journals" && request.method == "POST")
        return json(journalJson("j1", 1, "posted"));
    // The step and the POST above give version 1, so version 2 comes only from a PUT to one of
    // these two paths.
    if (below == "/journals/j1" || below == "/journals/j0")
        return json(
            journalJson(below.ends_with("j1") ? "j1" : "j0", request.method == "PUT" ? 2 : 1, "posted"));
    return std::nullopt;
}

std::optional<ScriptedReply> staffAnswer(const RecordedRequest &request, const std::string &below) {
    const auto json = [](const std::string &body) { return ScriptedReply::json(200, body); };
    if (below == "/employee-sections")
        return json(
            R"([{"id":"s1","number":1,"employees":3,"section":{"nameAr":"المحاسبة","nameEn":"Accounts"}}])");
    const int version = request.method == "PUT" ? 2 : 1;
    // The first card opened is e1. The employee kind's failures call the read of e2 the next one
    // and that of e3 the previous one, so all three cards need an answer.
    if (below == "/employees/e1")
        return json(employee("e1", "5.1", "سامر خليل", "Samer Khalil", version));
    if (below == "/employees/e2")
        return json(employee("e2", "5.2", "ليلى حداد", "Laila Haddad", version));
    if (below == "/employees/e3")
        return json(employee("e3", "5.3", "عمر ناصر", "Omar Nasser", version));
    return std::nullopt;
}

} // namespace

// Built on the first call and never changed afterwards, so pointers into it stay valid. It copies
// this file's step lists and codes, so the first call must not come while another file's globals
// are still being set up. The entries are positional: the functions in each must suit the class
// its opener makes.
const std::vector<Kind> &kinds() {
    static const std::vector<Kind> all = {
        {"sale",
         with(totalSteps, {G::customer}),
         itemCodes,
         u"Z9"_s,
         openSale,
         linesFields,
         linesTable,
         documentParty,
         linesEditing,
         {itemFails, stepRefused, {"party.500", "/invoices/party/", "", 500}},
         false,
         u"3.1"_s,
         {}},
        {"quotation",
         with(totalSteps, {G::customer}),
         itemCodes,
         u"Z9"_s,
         openQuotation,
         linesFields,
         linesTable,
         documentParty,
         linesEditing,
         {itemFails, stepFails},
         false,
         u"3.1"_s,
         {}},
        {"counter",
         with(totalSteps, {G::finalPay, G::finalCancel, G::finalCancel}),
         itemCodes,
         u"Z9"_s,
         openCounter,
         linesFields,
         linesTable,
         documentParty,
         linesEditing,
         {itemFails, stepRefused},
         false,
         u"3.1"_s,
         {}},
        {"stockIn",
         totalSteps,
         itemCodes,
         u"Z9"_s,
         openStockIn,
         linesFields,
         linesTable,
         documentParty,
         linesEditing,
         {itemFails, stepFails},
         false,
         u"3.1"_s,
         {}},
        // The receipt types a party's, the cash's and a bank's account codes; its figures are amounts.
        {"receipt",
         with(lineSteps, {G::customer}),
         {u"3.1"_s, u"1.1"_s, u"1.3"_s},
         u"9.9"_s,
         openReceipt,
         receiptFields,
         receiptTable,
         receiptParty,
         typingEditing,
         {stepRefused, {"balance.500", "/accounts/p1/balance", "", 500}},
         false,
         u"3.1"_s,
         {}},
        {"journal",
         lineSteps,
         {u"1.1"_s, u"2.1"_s, u"3.1"_s},
         u"9.9"_s,
         openJournal,
         linesFields,
         linesTable,
         noParty,
         linesEditing,
         {stepFails, {"number.403", "/journals/next-number", "", 403}},
         false,
         u"3.1"_s,
         {}},
        // A return offers cheques 100232 and 100240; "1002" is the beginning of both.
        {"chequeReturn",
         lineSteps,
         {u"100232"_s, u"100240"_s, u"1002"_s},
         u"777"_s,
         openChequeReturn,
         operationFields,
         operationTable,
         noParty,
         typingEditing,
         {stepRefused, {"cheques.500", "/cheques", "state=collected", 500}},
         false,
         u"3.1"_s,
         {}},
        {"employee",
         cardSteps,
         {u"0790"_s, u"Amman"_s, u"12"_s},
         u"xx"_s,
         openEmployee,
         cardFields,
         noTable,
         noParty,
         cardEditing,
         {{"next.500", "/employees/e2", "", 500}, {"previous.403", "/employees/e3", "", 403}},
         true,
         u"3.1"_s,
         {}},
        // A purchase from a supplier of its own.
        {"purchase",
         with(totalSteps, {G::customer}),
         itemCodes,
         u"Z9"_s,
         openPurchase,
         linesFields,
         linesTable,
         documentParty,
         linesEditing,
         {itemFails, stepRefused, {"party.500", "/invoices/party/", "", 500}},
         false,
         u"2.5"_s,
         R"(,{"id":"r1","code":"2.5","nameAr":"شركة الخليج","nameEn":"Gulf Supplies","type":"supplier",)"
         R"("class":"liabilities","isGroup":false,"isActive":true})"},
        {"transfer",
         totalSteps,
         itemCodes,
         u"Z9"_s,
         openTransfer,
         linesFields,
         linesTable,
         documentParty,
         linesEditing,
         {itemFails, stepFails},
         false,
         u"3.1"_s,
         {}},
    };
    return all;
}

// The match is exact, including case, and an unknown name gives null. The pointer goes into the
// table itself, so the caller must not delete it.
const Kind *kindNamed(const QString &name) {
    for (const Kind &kind : kinds())
        if (name == QLatin1String(kind.name))
            return &kind;
    return nullptr;
}

ReportBooks::Setup companyOf(const Kind &kind) {
    ReportBooks::Setup made = LockedShell::setup(false);
    // Accounts and permissions are added together: the employee screen needs its staff accounts in
    // the company as well as the right to view and change them.
    if (kind.staff) {
        made.moreAccounts += staffAccounts;
        made.permissions += {u"employees.view"_s, u"employees.manage"_s};
    }
    // Appended as raw JSON, so a kind's text must be empty or start with a comma, as the
    // purchase's supplier does.
    made.moreAccounts += kind.accounts;
    return made;
}

namespace {

// The read the script names as failing that the request is, if any.
const Failing *failingOf(const RecordedRequest &request, const Kind &kind, const QStringList &failing) {
    const std::string base = ReportBooks::base;
    // rfind with position 0 tests only the start of the path, so this means "does not begin with
    // the base".
    if (request.path.rfind(base, 0) != 0)
        return nullptr;
    const std::string below = request.path.substr(base.size());
    // A failure counts only when the script names it and both path and query match; the first
    // match in the kind's order wins. With code.500 named, a look-up of B2 fails while one of A1
    // goes through.
    for (const Failing &fails : kind.failing)
        if (failing.contains(QLatin1String(fails.name)) && below.find(fails.path) != std::string::npos &&
            request.query.find(fails.query) != std::string::npos)
            return &fails;
    return nullptr;
}

} // namespace

// Covers the named failures and the codes without an item. A step past the newest document gets a
// 404 from answerOf and yet gives false here.
bool failsRead(const RecordedRequest &request, const Kind &kind, const QStringList &failing) {
    if (failingOf(request, kind, failing))
        return true;
    // A code's look-up finds no item but for the codes the company's items have; a stock voucher refuses the
    // service's.
    if (!request.path.ends_with("/by-code"))
        return false;
    // Takes everything after the first equals sign, so the code must be the query's only
    // parameter. It is decoded because the query holds it percent-encoded, while itemCodes holds
    // plain text.
    const QString code =
        QUrl::fromPercentEncoding(QString::fromStdString(request.query).section(u'=', 1).toUtf8());
    const std::string name = kind.name;
    // Z9 fails for every kind. S9 is a known code, so it passes for a sale but fails for stockIn
    // and transfer.
    return !itemCodes.contains(code) || (code == u"S9" && (name == "stockIn" || name == "transfer"));
}

// Both parts are needed: the path alone would also catch the ordinary steps between saved
// documents.
bool asksHeldSales(const RecordedRequest &request) {
    return request.path.ends_with("/step") && request.query.find("status=held") != std::string::npos;
}

// The full /journals/ part matters, because orders and cheque operations have next-number reads of
// their own that are not meant here.
bool failsQuietly(const RecordedRequest &request) {
    return asksHeldSales(request) || request.path.ends_with("/journals/next-number");
}

std::optional<ScriptedReply> answerOf(const RecordedRequest &request, const Kind &kind,
                                      const QStringList &failing) {
    const std::string base = ReportBooks::base;
    if (request.path.rfind(base, 0) != 0)
        return std::nullopt;
    const std::string below = request.path.substr(base.size());
    // Comes before the ordinary answers, which would otherwise reply to the same path with success
    // and hide the failure.
    if (const Failing *fails = failingOf(request, kind, failing))
        return fails->status == 403 ? ScriptedReply::error(403, "forbidden")
                                    : ScriptedReply::error(fails->status, "internal");
    const std::string name = kind.name;
    // Only purchase and transfer need their own kind in the answers; all others are given sale and
    // in, including kinds that never ask for an invoice or a stock voucher.
    if (std::optional<ScriptedReply> answer = documentAnswer(
            request, below, name == "purchase" ? "purchase" : "sale", name == "transfer" ? "transfer" : "in"))
        return answer;
    if (std::optional<ScriptedReply> answer = treasuryAnswer(request, below))
        return answer;
    if (std::optional<ScriptedReply> answer = journalAnswer(request, below))
        return answer;
    // The last group's empty result is passed on, so the caller must deal with requests that
    // nothing here answers. Item look-ups are among them unless a named failure matches.
    return staffAnswer(request, below);
}

} // namespace quick_hands
