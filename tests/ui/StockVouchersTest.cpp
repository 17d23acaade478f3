// The stock voucher screen over the loopback server, typed with real keys: every kind typed, saved and
// voided; the count arithmetic with its quantity on hand; a saved count measured against the stock without
// itself, and saved on the figures of its last change; the date and number rules; service items and an item
// on two lines.
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "support/HeldReplies.h"
#include "ui/FitSupport.h"
#include "ui/StockVouchersFixture.h"

using namespace stock_vouchers_testing;

// Types vouchers with real keys and compares the figures shown with those sent. The simpler tests
// use replies scripted by route. The later count tests use Ledger, which works out stock from its
// documents and takes each saved count back in, so one save is the start of the next edit. The
// quantity of a count is what was counted less what is on hand, less any bonus. To choose the
// order in which answers arrive, a test first makes Ledger hold a store's movements, then causes
// the request, and opens the gate when the late answer may come.
TEST_P(StockVouchersTest, EveryKindIsTypedByKeyboardSavedAndVoided) {
    struct Case {
        S::StockVoucherKind kind;
        QList<C> columns;
        QString typed; // into the first cell after the code
    };
    // The typed value differs for a count so that the checks in the loop can be shared: 15 counted
    // of 10 on hand moves 5, the quantity typed directly for the other kinds.
    const QList<Case> cases = {
        {S::StockVoucherKind::_in,
         {C::code, C::name, C::unit, C::quantity, C::bonus, C::cost, C::costWithTax, C::sale, C::total},
         u"5"_s},
        {S::StockVoucherKind::out,
         {C::line, C::code, C::name, C::unit, C::quantity, C::bonus, C::cost, C::costWithTax, C::sale,
          C::total},
         u"5"_s},
        {S::StockVoucherKind::transfer,
         {C::code, C::name, C::unit, C::quantity, C::bonus, C::cost, C::costWithTax, C::sale, C::total},
         u"5"_s},
        {S::StockVoucherKind::count,
         {C::code, C::name, C::unit, C::actual, C::quantity, C::bonus, C::cost, C::sale, C::tax, C::total},
         u"15"_s},
        {S::StockVoucherKind::disposal,
         {C::code, C::name, C::unit, C::quantity, C::bonus, C::cost, C::sale, C::tax, C::total},
         u"5"_s},
    };
    for (const Case &c : cases) {
        const std::string wire = kindWire(c.kind).toStdString();
        SCOPED_TRACE(wire);
        // The id is built from the kind, such as v-in, so the serials and void routes of one round
        // do not meet those of another.
        const std::string id = "v-" + wire;
        data().reply("POST " + vouchers, ScriptedReply::json(200, stockVoucher(id, wire, 7)));
        // An empty list means no item lacks numbers, so no serials sheet comes up between the save
        // and the void.
        data().reply("GET " + stockBase + "/stock/serials/" + id, ScriptedReply::json(200, "[]"));
        data().reply("POST " + vouchers + "/" + id + "/void",
                     ScriptedReply::json(200, stockVoucher(id, wire, 7, "voided", "", 2)));
        open(c.kind);
        const QString name = u"stock-"_s + kindWire(c.kind);
        EXPECT_TRUE(screen->isEditing);
        EXPECT_EQ(screen->columns(), c.columns);
        EXPECT_EQ(screen->status->text(), screen->t(u"journal.status.new"));
        EXPECT_EQ(screen->screenTitle(), screen->t(StockVoucherController::titleKey(c.kind)));
        // The proposed number comes by request after the screen is shown, so it is waited for.
        spinUntil([&] { return screen->numberField->text() == u"14"; }, 3000);
        EXPECT_EQ(screen->numberField->text(), u"14"_s) << "the server's proposal";
        EXPECT_EQ(screen->storeField->text(), u"1"_s) << "the first active store";
        EXPECT_EQ(screen->toStoreField->isVisible(), c.kind == S::StockVoucherKind::transfer);
        EXPECT_EQ(screen->partyField->isVisible(), screen->hasParty());
        saveScreenshot(screen, name + u"-new"_s);

        // One map serves every kind. Tab passes over hidden fields, so the entry of a field this
        // kind does not show is not typed.
        tabIntoLines({{screen->toStoreField, u"2"_s}, {screen->partyField, u"2.1"_s}});
        typeAndPress(u"A1"_s);
        const C next = c.kind == S::StockVoucherKind::count ? C::actual : C::quantity;
        ASSERT_TRUE(reaches(*screen, next, 0));
        EXPECT_EQ(screen->text(C::name, 0), arabic() ? u"مسامير"_s : u"Nails"_s);
        EXPECT_EQ(screen->text(C::unit, 0), u"حبة"_s);
        typeAndPress(c.typed);
        // A count reaches this by 15 - 10, the others by the typed 5. At a cost of 2 that makes
        // the total 10.000 in the next check.
        EXPECT_EQ(screen->quantities->text(), u"5.000"_s) << "15 counted of 10 on hand";
        EXPECT_EQ(screen->total->text(), u"10.000"_s);
        if (c.kind == S::StockVoucherKind::transfer) {
            // The field takes the store's number, 2, while the draft keeps the store's id, s2.
            ASSERT_TRUE(screen->draft.toStore);
            EXPECT_EQ(screen->draft.toStore->id, u"s2"_s);
        }
        saveScreenshot(screen, name + u"-filled"_s);

        saveByKey();
        EXPECT_FALSE(screen->isEditing);
        EXPECT_EQ(screen->screenTitle(), screen->t(StockVoucherController::titleKey(c.kind)) + u" 7"_s);
        EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.posted"));
        const QJsonObject sent = company->body("POST", "/stock/vouchers");
        const QJsonObject line = sent.value(u"lines").toArray().at(0).toObject();
        EXPECT_EQ(line.value(u"itemId").toString(), u"i1"_s);
        // The request carries the plain number 5, not the 5.000 shown in the cell.
        EXPECT_EQ(line.value(u"quantity").toString(), u"5"_s);
        EXPECT_EQ(sent.value(u"storeId").toString(), u"s1"_s);
        if (c.kind == S::StockVoucherKind::count) {
            EXPECT_EQ(line.value(u"actual").toString(), u"15"_s);
        }
        EXPECT_EQ(screen->place()->type, u"stockIn"_s) << "one type for every kind";
        EXPECT_EQ(presentsSheet(screen), false) << "no item lacks serial numbers";
        saveScreenshot(screen, name + u"-saved"_s);

        // The command is started and not run to its end, because it waits for the alert to be
        // answered. Its result is collected after the click below.
        auto voiding = start(command(*screen, u"delete"_s)->run());
        Alert *alert = shownChild<Alert>(*screen);
        ASSERT_TRUE(alert);
        // The hint is one label among several in the alert, so all their texts are collected and
        // searched.
        QStringList said;
        for (const QLabel *label : alert->findChildren<QLabel *>())
            said.append(label->text());
        EXPECT_TRUE(said.contains(kit::text(u"stock.voidPostedNowHint"))) << said.join(u'|').toStdString();
        typeText(alert->focusWidget(), u"counted twice"_s);
        QTest::mouseClick(static_cast<QWidget *>(alert->buttons()[0]), Qt::LeftButton);
        // Waits until the command is through, void request included; the status below depends on
        // its reply.
        voiding.result();
        idle(*screen);
        EXPECT_EQ(company->body("POST", "/void").value(u"reason").toString(), u"counted twice"_s);
        EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.voided"));
        EXPECT_FALSE(command(*screen, u"edit"_s)->isEnabled());
        // The command may be missing for a kind, so the pointer is tested before it is asked.
        EXPECT_FALSE(command(*screen, u"serials"_s) && command(*screen, u"serials"_s)->isEnabled());
        saveScreenshot(screen, name + u"-voided"_s);
        screen->close();
    }
}

// Cancel on a changed new voucher asks in the words of its own kind, not about another document.
TEST_P(StockVouchersTest, CancellingAChangedVoucherAsksAboutThatVoucher) {
    for (const S::StockVoucherKind kind :
         {S::StockVoucherKind::_in, S::StockVoucherKind::out, S::StockVoucherKind::transfer,
          S::StockVoucherKind::count, S::StockVoucherKind::disposal}) {
        // The text key ends in the kind's wire name, so each round expects a question of its own.
        const QString question = kit::text(u"stock.unsaved."_s + kindWire(kind));
        SCOPED_TRACE(kindWire(kind).toStdString());
        open(kind);
        ASSERT_TRUE(screen->isEditing);
        // The question itself, as the screen asks it, not the fixture's answer.
        screen->askConfirm = [voucher = screen](QString asked, QString destructive) {
            // The screen is captured as a copy of the pointer, so the question stays with this
            // voucher when the fixture's member is later set to another.
            return ui::confirmDestructive(voucher, std::move(asked), std::move(destructive));
        };
        screen->notesField->setFocus();
        typeText(screen->notesField, u"March delivery"_s);
        // Leaving the field hands its text to the draft; the wait that follows is for the screen
        // to count as changed.
        QTest::keyClick(screen->notesField, Qt::Key_Tab);
        spinUntil([&] { return screen->hasUnsavedChanges(); }, 2000);
        ASSERT_TRUE(screen->hasUnsavedChanges());
        // Cancel waits for an answer to its question, so it is started here and finished after
        // answerAlert.
        auto cancelling = start(command(*screen, u"cancel"_s)->run());
        ui::Alert *shown = shownAlert(*screen);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->messageLabel()->text(), question);
        saveScreenshot(shown, u"stock-unsaved-"_s + kindWire(kind));
        // Answering no ends the command without dropping the typed notes, so the screen still has
        // unsaved changes.
        answerAlert(*screen, false);
        cancelling.result();
        EXPECT_TRUE(screen->hasUnsavedChanges()) << "kept";
        screen->close();
    }
}

// Works one count line through a chain of edits against 10 on hand, then adds a line whose stock
// figure is missing. The first part shows which cell is derived from which, the second that a
// missing figure is neither taken as 0 nor sent.
TEST_P(StockVouchersTest, ACountFollowsItsOnHandFigureAndRefusesALineWithoutOne) {
    open(S::StockVoucherKind::count);
    tabIntoLines();
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::actual, 0));
    ASSERT_EQ(screen->draft.lines[0].onHand, kit::Decimal(10));
    // Counted, bonus and cleared, each typed into its own cell: the quantity is what the count moves.
    struct Step {
        C column;
        QString typed;
        QString quantity;
        QString actual;
    };
    // The steps build on each other with 10 on hand: 12 - 10 = 2; with a bonus of 1 it is 1; 9.5 -
    // 10 - 1 = -1.5. Clearing the count clears the quantity. A typed quantity of 3 stands alone
    // and leaves the count blank, and counting 12 again gives 12 - 10 - 1 = 1.
    const QList<Step> steps = {
        {C::actual, u"12"_s, u"2.000"_s, u"12.000"_s},  {C::bonus, u"1"_s, u"1.000"_s, u"12.000"_s},
        {C::actual, u"9.5"_s, u"-1.500"_s, u"9.500"_s}, {C::actual, QString(), QString(), QString()},
        {C::quantity, u"3"_s, u"3.000"_s, QString()},   {C::actual, u"12"_s, u"1.000"_s, u"12.000"_s},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.typed.toStdString());
        QLineEdit *cell = screen->textField(step.column, 0);
        ASSERT_TRUE(cell);
        cell->setFocus();
        typeAndPress(step.typed);
        EXPECT_EQ(screen->text(C::quantity, 0), step.quantity);
        EXPECT_EQ(screen->text(C::actual, 0), step.actual);
    }
    // Tab from the count passes over the quantity; passing through the quantity keeps the count.
    screen->textField(C::actual, 0)->setFocus();
    press(Qt::Key_Tab);
    EXPECT_TRUE(reaches(*screen, C::bonus, 0));
    // Typing a quantity clears the count, as the fifth step showed. Passing through the cell
    // without typing must not act as such an edit, so 12 has to remain.
    screen->textField(C::quantity, 0)->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(screen->draft.lines[0].actual, kit::Decimal(12));
    saveScreenshot(screen, u"stock-count-on-hand"_s);

    // A line whose figure could not be read says so, and the save names it instead of sending 0.
    company->setOnHand("i2", std::nullopt);
    nextLine(0);
    // The item itself is accepted and the count cell reached; it is the stock figure that is
    // lacking.
    typeAndPress(u"B2"_s);
    ASSERT_TRUE(reaches(*screen, C::actual, 1));
    EXPECT_EQ(screen->message->text(), errorText("stock.onHandFailed", {{u"code"_s, u"B2"_s}}));
    typeAndPress(u"3"_s);
    // With no figure there is nothing to subtract from 3, so the quantity stays blank.
    EXPECT_EQ(screen->text(C::quantity, 1), QString());
    // The save is refused and editing goes on, so saveByKey would use up its whole wait. The key
    // is sent directly instead.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    idle(*screen);
    EXPECT_TRUE(screen->isEditing);
    EXPECT_EQ(screen->message->text(), errorText("stock.onHandMissing", {{u"line"_s, u"2"_s}}));
    EXPECT_EQ(company->count("POST", "/stock/vouchers"), 0);
}

// Edits a saved count after the stock has changed beneath it. Neither a new date nor a new item
// may touch the counted 12; both make the screen ask for a figure again and derive the quantity
// from it.
TEST_P(StockVouchersTest, ASavedCountAsksItsFiguresAgainAfterAChangeAndSavesTheCounts) {
    // Counted 12 of 10 on hand; the books now hold 7 of the nails and 4 of the screws.
    const std::string lines = "[" + stockLine("i1", "A1", "2", "12") + "]";
    data().reply("PUT " + vouchers + "/v5",
                 ScriptedReply::json(200, stockVoucher("v5", "count", 5, "posted", lines, 2)));
    data().reply("GET " + stockBase + "/stock/serials/v5", ScriptedReply::json(200, "[]"));
    // The saved line moved 2 against 10 on hand. A different figure now makes it visible whether
    // the screen asked again or kept the old one.
    company->setOnHand("i1", "7");
    open(S::StockVoucherKind::count, api::decodeJson<S::StockVoucherView>(QByteArray::fromStdString(
                                         stockVoucher("v5", "count", 5, "posted", lines))));
    run(u"edit"_s);
    ASSERT_TRUE(screen->isEditing);
    ASSERT_TRUE(focusOn(screen->dateField));
    typeAndPress(u"16032026"_s);
    // Waits for the figure in the draft, since the request goes out after the date has been
    // committed.
    spinUntil([&] { return screen->draft.lines[0].onHand == kit::Decimal(7); }, 3000);
    EXPECT_EQ(screen->text(C::quantity, 0), u"5.000"_s) << "12 counted of 7 on the new day";
    EXPECT_EQ(screen->text(C::actual, 0), u"12.000"_s);
    saveScreenshot(screen, u"stock-count-saved-refreshed"_s);

    QLineEdit *code = screen->textField(C::code, 0);
    ASSERT_TRUE(code);
    code->setFocus();
    // Puts another item on the same line: 12 counted less the 4 screws gives 8.
    typeAndPress(u"B2"_s);
    ASSERT_TRUE(reaches(*screen, C::actual, 0));
    EXPECT_EQ(screen->text(C::quantity, 0), u"8.000"_s) << "the count kept, against the screws' 4";

    saveByKey();
    EXPECT_FALSE(screen->isEditing) << screen->message->text().toStdString();
    const QJsonObject line = company->body("PUT", "/stock/vouchers/v5")
                                 .value(u"voucher")
                                 .toObject()
                                 .value(u"lines")
                                 .toArray()
                                 .at(0)
                                 .toObject();
    EXPECT_EQ(line.value(u"itemId").toString(), u"i2"_s);
    EXPECT_EQ(line.value(u"actual").toString(), u"12"_s);
    EXPECT_EQ(line.value(u"quantity").toString(), u"8"_s);
}

namespace {

// A server whose stock follows its posted documents: 10 nails bought into the main store on 1 March and 3
// more on 16 March, 7 nails in the second store, 4 screws in the main store, and the count voucher 5 as it
// was saved last (first: 12 nails counted in the main store on 15 March, so it moved 2). Movements of the
// store `held` wait at `gate` while `holding`.
struct Ledger {
    struct Move {
        std::string item, store, day, document;
        // Signed: above zero comes into the store, below zero goes out of it.
        int quantity;
    };
    // Guards the documents and the name of the held store, which tests change while requests are
    // being answered.
    std::mutex mutex;
    std::vector<Move> moves{{"i1", "s1", "2026-03-01", "p1", 10},
                            {"i1", "s1", "2026-03-16", "p3", 3},
                            {"i1", "s2", "2026-03-01", "p2", 7},
                            {"i2", "s1", "2026-03-01", "p4", 4}};
    // Kept apart from moves because a save replaces it as a whole; movement() adds it to a copy of
    // the list for each answer.
    Move count{"i1", "s1", "2026-03-15", "v5", 2};
    std::string code = "A1", counted = "12";
    // Goes up with each accepted save, so the view always carries the version the next update has
    // to name.
    int version = 1;
    std::string held = "s2";
    // Atomic, as are the counters below, because they are read and changed outside the mutex too.
    std::atomic<bool> holding{false};
    testing_support::ServerGate gate{false};
    // Requests that met the hold, and those let through the gate since. Tests wait on the first to
    // know a question has been asked and on the second to know its answer was released.
    std::atomic<int> heldAsked{0}, heldSent{0};

    // Returns one parameter's value from a query, or an empty string if it is absent. The name is
    // compared at the start of a parameter and with its equals sign. For storeId in
    // itemId=i1&storeId=s1, the first parameter ends at 9, the search goes on at 10 and gives s1.
    // Values are returned without decoding.
    static std::string item(const std::string &query, const std::string &name) {
        const std::string key = name + "=";
        for (size_t at = 0; at < query.size();) {
            // After the last parameter find gives npos; taking the smaller of that and the size
            // ends the value at the end of the text.
            const size_t end = std::min(query.find('&', at), query.size());
            if (query.compare(at, key.size(), key) == 0)
                return query.substr(at + key.size(), end - at - key.size());
            at = end + 1;
        }
        return {};
    }
    // The count voucher as the server keeps it.
    std::string view() {
        // Called with the mutex held, as answer() and savedCount() do; locking here as well would
        // lock it twice in one thread.
        const std::string lines =
            "[" + stockLine(count.item, code, std::to_string(count.quantity), counted) + "]";
        QJsonObject voucher =
            QJsonDocument::fromJson(
                QByteArray::fromStdString(stockVoucher("v5", "count", 5, "posted", lines, version)))
                .object();
        // The line's names have to follow its item, so the screws' names are written over those
        // stockLine gives.
        if (count.item == "i2") {
            QJsonArray named = voucher.value(u"lines").toArray();
            // Qt's JSON objects and arrays are handed out as copies, so the changed line has to be
            // put back into the array and the array into the voucher.
            QJsonObject screws = named.at(0).toObject();
            screws[u"name"_s] = u"براغي"_s;
            screws[u"nameEn"_s] = u"Screws"_s;
            named[0] = screws;
            voucher[u"lines"_s] = named;
        }
        voucher[u"date"_s] = QString::fromStdString(count.day);
        voucher[u"storeId"_s] = QString::fromStdString(count.store);
        return QJsonDocument(voucher).toJson(QJsonDocument::Compact).toStdString();
    }
    // Answers with the movements of one item in one store up to a day, including the count's own
    // row under v5. The screen has to leave that row out: on 15 March the nails balance at 10 + 2
    // = 12, but 10 is what the count of 12 is measured against. Taking 12 would make the count
    // move nothing.
    ScriptedReply movement(const std::string &query) {
        const std::string wanted = item(query, "itemId"), store = item(query, "storeId");
        const std::string from = item(query, "from"), to = item(query, "to");
        std::vector<Move> all = moves;
        all.push_back(count);
        // Days are ISO text, year first, so comparing them as text puts them in order of time,
        // which the running balance needs.
        std::sort(all.begin(), all.end(), [](const Move &a, const Move &b) { return a.day < b.day; });
        int balance = 0;
        std::string rows;
        for (const Move &move : all) {
            // A later movement must not count: the 3 nails of 16 March are no part of the stock on
            // the 15th.
            if (move.item != wanted || move.store != store || move.day > to)
                continue;
            // Added before the test of the first day, so earlier movements are in the balance
            // though they get no row.
            balance += move.quantity;
            if (move.day < from)
                continue;
            const bool counts = move.document == "v5";
            // A signed quantity is split into two columns: -1 becomes in 0 and out 1. The comma
            // goes before every row except the first.
            rows += std::string(rows.empty() ? "" : ",") + R"({"documentType":")" +
                    (counts ? "stockCount" : "purchase") + R"(","documentId":")" + move.document +
                    R"(","move":")" + (counts ? "count" : "purchase") + R"(","date":")" + move.day +
                    R"(","number":5,"in":")" + std::to_string(std::max(move.quantity, 0)) + R"(","out":")" +
                    std::to_string(std::max(-move.quantity, 0)) + R"(","balance":")" +
                    std::to_string(balance) + R"(","unitPrice":"2","storeId":")" + store + R"("})";
        }
        // What the store held before the first day asked for, from the same movements that were
        // left without a row.
        int carried = 0;
        for (const Move &move : all)
            if (move.item == wanted && move.store == store && move.day < from)
                carried += move.quantity;
        return ScriptedReply::json(
            200, R"({"itemId":")" + wanted + R"(","code":"x","name":"x","carriedForward":")" +
                     std::to_string(carried) + R"(","totalIn":"0","totalOut":"0","balance":")" +
                     std::to_string(balance) + R"(","rows":[)" + rows + "]}");
    }
    // Answers stock movements and the update of voucher 5. An empty result leaves the request to
    // the scripted replies, such as the serials of v5.
    std::optional<ScriptedReply> answer(const testing_support::RecordedRequest &request) {
        // The lock ends when this returns, while the wait at the gate happens later in the reply's
        // own function. A save can therefore be answered while a movement is still held.
        std::lock_guard lock(mutex);
        if (request.path == stockBase + "/stock/movement") {
            // Worked out before any holding, so a held answer carries the stock as it was when
            // asked, not when released.
            ScriptedReply reply = movement(request.query);
            if (holding && item(request.query, "storeId") == held) {
                ++heldAsked;
                // Uses this after the call has returned. The ledger must outlive the reply, which
                // the share held by savedCount's function provides.
                reply.held = [this] {
                    gate.pass();
                    ++heldSent;
                };
            }
            return reply;
        }
        if (request.method == "PUT" && request.path == vouchers + "/v5") {
            // The count moves what it was saved with, where and when it was saved.
            const QJsonObject sent = QJsonDocument::fromJson(QByteArray::fromStdString(request.body))
                                         .object()
                                         .value(u"voucher")
                                         .toObject();
            const QJsonObject line = sent.value(u"lines").toArray().at(0).toObject();
            // Replaces the whole movement, so the old store, day and item no longer count it. The
            // quantity is read as a whole number; text with a fraction would become 0.
            count = {line.value(u"itemId").toString().toStdString(),
                     sent.value(u"storeId").toString().toStdString(),
                     sent.value(u"date").toString().toStdString(), "v5",
                     line.value(u"quantity").toString().toInt()};
            code = line.value(u"code").toString().toStdString();
            counted = line.value(u"actual").toString().toStdString();
            // Raised before the view is built, so the reply already shows the new version.
            ++version;
            return ScriptedReply::json(200, view());
        }
        return std::nullopt;
    }
};

// The count voucher 5 as the ledger keeps it, the ledger answering the stock requests.
S::StockVoucherView savedCount(StockBooks &company, const std::shared_ptr<Ledger> &ledger) {
    // The function holds a share of the ledger, so it stays alive while the company can still be
    // asked. Requests the ledger leaves open fall to the scripted replies.
    company.answer(
        [ledger](const testing_support::RecordedRequest &request) { return ledger->answer(request); });
    company.data.reply("GET " + stockBase + "/stock/serials/v5", ScriptedReply::json(200, "[]"));
    // view() takes no lock itself, and the ledger can already be asked from here on.
    std::lock_guard lock(ledger->mutex);
    return api::decodeJson<S::StockVoucherView>(QByteArray::fromStdString(ledger->view()));
}

// Reads the quantity of one line from the update of voucher 5. A line that was not sent gives an
// empty string, so a comparison fails without reading past the array.
QString sentQuantity(const StockBooks &company, int line = 0) {
    return company.body("PUT", "/stock/vouchers/v5")
        .value(u"voucher")
        .toObject()
        .value(u"lines")
        .toArray()
        .at(line)
        .toObject()
        .value(u"quantity")
        .toString();
}

// The store's number typed into the store field.
// A click on the store, as a user goes there: while a code's item is on its way the click and the keys wait
// their turn after it.
void typeStore(StockVoucherController &screen, const QString &number) {
    QTest::mouseClick(screen.storeField, Qt::LeftButton, {}, screen.storeField->rect().center());
    // While input is being kept, the click has not moved the focus yet, so focus is checked just
    // when nothing is waiting.
    if (!ui::InputGate::keeps(screen)) {
        ASSERT_TRUE(focusOn(screen.storeField));
    }
    // The store's number selected, to be typed over.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    // Home and then Shift+End select the whole number, so the new one replaces it instead of being
    // added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    typeAndPress(number);
}

} // namespace

// Saves the same count of 12 again and again while its store, day or item changes. The ledger
// takes in each save, so a screen that counted the voucher's own movement as stock would show a
// wrong quantity in the next round.
TEST_P(StockVouchersTest, ASavedCountIsMeasuredAgainstTheStockWithoutItsOwnMovement) {
    const auto ledger = std::make_shared<Ledger>();
    open(S::StockVoucherKind::count, savedCount(*company, ledger));
    enum Field { store, day, code };
    struct Case {
        const char *what;
        QList<std::pair<Field, QString>> typed;
        // Follows from 12 counted. The main store holds 10, giving 2; the second holds 7, giving
        // 5; on 16 March the main store has 10 + 3 = 13, giving -1; on the 14th it is 10 again,
        // giving 2. Going away and coming back must end at the same 2.
        int moves; // what the count moves, and its save sends
    };
    // Each save is what the ledger holds for the next edit.
    const QList<Case> cases = {
        {"the store changed and back", {{store, u"2"_s}, {store, u"1"_s}}, 2},
        {"the second store", {{store, u"2"_s}}, 5},
        {"the main store again", {{store, u"1"_s}}, 2},
        {"a day later, past the nails bought on the 16th", {{day, u"16032026"_s}}, -1},
        {"a day earlier than the saved one", {{day, u"14032026"_s}}, 2},
        {"the item typed again", {{code, u"B2"_s}, {code, u"A1"_s}}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        run(u"edit"_s);
        ASSERT_TRUE(screen->isEditing);
        for (const auto &[field, typed] : c.typed) {
            if (field == code) {
                QLineEdit *cell = screen->textField(C::code, 0);
                ASSERT_TRUE(cell);
                cell->setFocus();
            } else {
                // The two fields need a common type for the conditional expression, hence the cast
                // on one side.
                QWidget *header =
                    field == store ? static_cast<QWidget *>(screen->storeField) : screen->dateField;
                header->setFocus();
                ASSERT_TRUE(focusOn(header));
            }
            typeAndPress(typed);
            // The item has to be in before the next code is typed, and reaching the count cell
            // shows that it is.
            if (field == code) {
                ASSERT_TRUE(reaches(*screen, C::actual, 0));
            }
        }
        const QString moved = kit::Amount::show(kit::Decimal(c.moves));
        // The quantity alone is not enough: the first case ends on the 2 it began with, so the end
        // of the reading is waited for as well.
        spinUntil([&] { return !screen->isReadingFigures() && screen->text(C::quantity, 0) == moved; }, 3000);
        EXPECT_EQ(screen->text(C::quantity, 0), moved);
        EXPECT_EQ(screen->text(C::actual, 0), u"12.000"_s);
        if (c.moves < 0)
            saveScreenshot(screen, u"stock-count-without-itself"_s);
        saveByKey();
        ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
        EXPECT_EQ(sentQuantity(*company), QString::number(c.moves));
    }

    // An item entered before the store changed and counted after it is measured in the new store.
    run(u"edit"_s);
    // Row 1 is the blank line after the saved one; the screws are entered there without a count
    // for now.
    QLineEdit *second = screen->textField(C::code, 1);
    ASSERT_TRUE(second);
    second->setFocus();
    typeAndPress(u"B2"_s);
    ASSERT_TRUE(reaches(*screen, C::actual, 1));
    screen->storeField->setFocus();
    ASSERT_TRUE(focusOn(screen->storeField));
    typeAndPress(u"2"_s);
    // The first line now gives 12 - 7 = 5. The second has no count yet, so its new figure shows
    // itself when 3 is typed below.
    spinUntil([&] { return !screen->isReadingFigures() && screen->text(C::quantity, 0) == u"5.000"; }, 3000);
    screen->textField(C::actual, 1)->setFocus();
    typeAndPress(u"3"_s);
    EXPECT_EQ(screen->text(C::quantity, 1), u"3.000"_s) << "no screws in the second store";
    saveByKey();
    ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
    // Both lines are sent against the second store: 12 - 7 = 5 nails and 3 - 0 = 3 screws.
    EXPECT_EQ(sentQuantity(*company, 0), u"5"_s);
    EXPECT_EQ(sentQuantity(*company, 1), u"3"_s);
}

// Holds back stock answers to set them against later changes: a late answer for a store already
// left, a save that must wait, an item and a store changed together, and a copy of the screen. In
// each part the last state of the voucher decides what is sent.
TEST_P(StockVouchersTest, ACountSavedWhileItsFiguresAreOnTheirWaySendsThoseOfItsLastChange) {
    const auto ledger = std::make_shared<Ledger>();
    // A nail bought on 10 March, entered after the count was saved: 11 on hand on the 15th, not 10.
    ledger->moves.push_back({"i1", "s1", "2026-03-10", "p5", 1});
    open(S::StockVoucherKind::count, savedCount(*company, ledger));
    run(u"edit"_s);
    // Prepares the next hold. The counters start again from 0 and the gate, opened by the part
    // before, is shut. It must be called before the change that asks, or the answer would slip
    // through.
    const auto hold = [&](const std::string &store) {
        std::lock_guard lock(ledger->mutex);
        ledger->held = store;
        ledger->heldAsked = 0;
        ledger->heldSent = 0;
        ledger->gate.shut();
        ledger->holding = true;
    };

    // The second store's answer comes after the main store's, asked later: the main store's stays.
    hold("s2");
    typeStore(*screen, u"2"_s);
    // The first question must have arrived before the store is changed back; otherwise there would
    // be no late answer to ignore.
    spinUntil([&] { return ledger->heldAsked == 1; }, 3000);
    ASSERT_EQ(ledger->heldAsked, 1);
    typeStore(*screen, u"1"_s);
    spinUntil([&] { return screen->text(C::quantity, 0) == u"1.000"; }, 3000);
    EXPECT_EQ(screen->text(C::quantity, 0), u"1.000"_s) << "12 counted of 11";
    ledger->gate.open();
    // Waits until the old answer has been released as well. Checking earlier would pass simply
    // because it was still held.
    spinUntil([&] { return ledger->heldSent == 1 && !screen->isReadingFigures(); }, 3000);
    EXPECT_EQ(screen->text(C::quantity, 0), u"1.000"_s) << "not measured against the second store's 7";

    // Saved at once after a change: the save waits for the figure of the store the voucher now has, and
    // the screen names that wait while the line still shows the main store's figure.
    hold("s2");
    typeStore(*screen, u"2"_s);
    // Sent directly, because saveByKey waits for the end of the save and this part looks at the
    // state in between.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    const QString reading = screen->t(u"status.waitFigures");
    spinUntil([&] { return ledger->heldAsked == 1 && ui::InputGate::waitText(*screen) == reading; }, 3000);
    // Lets pending events run, so that an update sent too early would show in the count below.
    settleEvents();
    EXPECT_EQ(company->count("PUT", "/stock/vouchers/v5"), 0) << "nothing sent while the figure is read";
    EXPECT_TRUE(screen->isEditing);
    EXPECT_EQ(ui::InputGate::waitText(*screen), reading);
    saveScreenshot(screen, u"stock-count-reading-figures"_s);
    ledger->gate.open();
    spinUntil([&] { return !screen->isEditing && !screen->isBusy; }, 5000);
    idle(*screen);
    ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
    // Taken from the figure that arrived during the wait; the main store's 11 would have sent 1.
    EXPECT_EQ(sentQuantity(*company), u"5"_s) << "12 counted of 7";
    EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();

    // An item typed while the store changes is measured in the store the voucher has once it is in.
    run(u"edit"_s);
    hold("s2");
    QLineEdit *code = screen->textField(C::code, 0);
    ASSERT_TRUE(code);
    code->setFocus();
    // The voucher was last saved in the second store, so the screws are first asked there, and
    // that answer is held.
    typeAndPress(u"B2"_s);
    spinUntil([&] { return ledger->heldAsked == 1; }, 3000);
    ASSERT_EQ(ledger->heldAsked, 1) << "the screws asked in the second store";
    // Typed while the item is still on its way, so the click and keys take their turn after it.
    typeStore(*screen, u"1"_s);
    ledger->gate.open();
    // 12 - 4 = 8 in the main store. With the second store's figure, where there are no screws, it
    // would be 12.
    spinUntil([&] { return !screen->isReadingFigures() && screen->text(C::quantity, 0) == u"8.000"; }, 3000);
    EXPECT_EQ(screen->text(C::quantity, 0), u"8.000"_s) << "12 counted of the main store's 4 screws";
    saveByKey();
    ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
    EXPECT_EQ(sentQuantity(*company), u"8"_s);

    // A copy made while the figure is read (a language switch) asks it again and saves it.
    run(u"edit"_s);
    // The voucher is in the main store after the last save, so going to the second one asks a new
    // figure.
    hold("s2");
    typeStore(*screen, u"2"_s);
    spinUntil([&] { return ledger->heldAsked == 1; }, 3000);
    auto *copy = qobject_cast<StockVoucherController *>(screen->freshCopy());
    ASSERT_TRUE(copy);
    // The copy has to be made first, since it takes its state from this screen. The old screen
    // goes while its request is still held, so that answer cannot serve the copy.
    delete screen;
    ledger->gate.open();
    // From here the fixture's screen is the copy; the pointer just deleted must not be used in
    // between.
    show(copy, {1240, 640});
    spinUntil([&] { return !screen->isReadingFigures() && screen->text(C::quantity, 0) == u"12.000"; }, 3000);
    EXPECT_EQ(screen->text(C::quantity, 0), u"12.000"_s) << "no screws in the second store";
    saveScreenshot(screen, u"stock-count-figures-read"_s);
    // saveByKey sends its key to whatever has the focus, so a cell of the new screen is focused
    // first.
    screen->textField(C::actual, 0)->setFocus();
    saveByKey();
    ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
    EXPECT_EQ(sentQuantity(*company), u"12"_s);
}

// The counterpart of waiting for figures: a save waits for the store the voucher now has, and an
// answer still missing for a store it has left must not delay it.
TEST_P(StockVouchersTest, AFigureOfAStoreTheCountNoLongerHasHoldsNoSave) {
    const auto ledger = std::make_shared<Ledger>();
    open(S::StockVoucherKind::count, savedCount(*company, ledger));
    run(u"edit"_s);
    // The second store's figure is held; the main store's, asked after it, comes.
    ledger->holding = true;
    typeStore(*screen, u"2"_s);
    spinUntil([&] { return ledger->heldAsked == 1; }, 3000);
    ASSERT_EQ(ledger->heldAsked, 1);
    typeStore(*screen, u"1"_s);
    // Two movement requests in all: the held one for the second store and the one for the main
    // store. The screen must count as finished reading although the first is unanswered.
    spinUntil([&] { return company->count("GET", "/stock/movement") == 2 && !screen->isReadingFigures(); },
              3000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return !screen->isEditing && !screen->isBusy; }, 3000);
    EXPECT_FALSE(screen->isEditing) << "saved while the second store's figure is still on its way";
    // Still 0, so the save cannot have waited for the held answer.
    EXPECT_EQ(ledger->heldSent, 0);
    EXPECT_EQ(sentQuantity(*company), u"2"_s) << "12 counted of the main store's 10";
    // The held reply is let go before the test ends, so nothing is left waiting at the gate.
    ledger->gate.open();
    spinUntil([&] { return ledger->heldSent == 1; }, 3000);
}

// Types dates and numbers in turn on one screen, checking the draft, the refusal beside the field
// and whether a new number was asked for. The steps share their state, so their order matters.
TEST_P(StockVouchersTest, DatesAndNumbersFollowTheirRules) {
    open(S::StockVoucherKind::_in);
    // The first proposal has to be in before requests are counted, or it would be added to the
    // first case.
    spinUntil([&] { return screen->suggested == 14; }, 3000);
    struct Case {
        QWidget *field;
        QString typed;
        // Empty means that the server gives the number; the proposal is shown in the field but not
        // kept in the draft.
        std::optional<qint64> number; // the draft's after the commit
        const char *error;
        int asks; // further requests for the proposed number
    };
    const auto asks = [&] { return company->count("GET", "/stock/vouchers/next-number"); };
    // A new year asks for a new proposal, the same year does not, and 31 April does not exist.
    // Typing the proposed 14 leaves the draft without a number, while a typed 15 stays through the
    // move to 2031 and so asks nothing. Blanking the field gives up the 15 and shows 14 again.
    const QList<Case> cases = {
        {screen->dateField, u"15032030"_s, std::nullopt, nullptr, 1}, // another year: asked again
        {screen->dateField, u"20032030"_s, std::nullopt, nullptr, 0}, // the same year: not asked
        {screen->dateField, u"31042030"_s, std::nullopt, "client.dateInvalid", 0},
        {screen->numberField, u"14"_s, std::nullopt, nullptr, 0}, // the proposal is the server's to give
        {screen->numberField, u"12345678"_s, std::nullopt, "stock.numberInvalid", 0},
        {screen->numberField, u"0"_s, std::nullopt, "stock.numberInvalid", 0},
        {screen->numberField, u"12a"_s, std::nullopt, "stock.numberInvalid", 0},
        {screen->numberField, u"١٥"_s, 15, nullptr, 0},             // Arabic-Indic digits
        {screen->dateField, u"01012031"_s, 15, nullptr, 0},         // a typed number stays
        {screen->numberField, QString(), std::nullopt, nullptr, 0}, // blank: the proposal again
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Counted afresh for each case, so asks means the requests of this one step.
        const int before = asks();
        c.field->setFocus();
        ASSERT_TRUE(focusOn(c.field));
        typeAndPress(c.typed);
        settleEvents();
        EXPECT_EQ(screen->draft.number, c.number);
        // A refusal is said beside its field, not on the message line.
        EXPECT_EQ(saidBeside(c.field), c.error ? errorText(c.error) : QString());
        EXPECT_EQ(screen->message->text(), QString());
        // Where no request is expected the wait ends at once; settling the events above gave an
        // unwanted one time to appear.
        spinUntil([&] { return asks() == before + c.asks; }, 2000);
        EXPECT_EQ(asks(), before + c.asks);
    }
    EXPECT_EQ(screen->numberField->text(), u"14"_s);
    // The last date that was accepted. The refused one in between left nothing behind.
    EXPECT_EQ(screen->draft.date, kit::Day::fromIso(u"2031-01-01"));
}

// Follows one line through a refused item, an accepted one and a replacement, then repeats the
// item on a second line. A service item is kept out of the draft, while a repeated item is let in
// with a message.
TEST_P(StockVouchersTest, AServiceItemIsRefusedAndAnItemOnTwoLinesIsNamed) {
    open(S::StockVoucherKind::out);
    tabIntoLines({{screen->partyField, u"2.1"_s}});
    typeAndPress(u"S9"_s);
    // Said beside the code cell, where the user is.
    spinUntil([&] { return !saidBeside(screen->editedField()).isEmpty(); }, 3000);
    EXPECT_EQ(saidBeside(screen->editedField()), errorText("stock.itemIsService", {{u"code"_s, u"S9"_s}}));
    EXPECT_EQ(screen->message->text(), QString());
    EXPECT_FALSE(screen->draft.lines[0].itemId);
    // Typed over the refused code, as the cell is still the one being edited.
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"4"_s);
    screen->textField(C::bonus, 0)->setFocus();
    typeAndPress(u"1"_s);
    // Another item on the line keeps what was typed for it.
    screen->textField(C::code, 0)->setFocus();
    typeAndPress(u"B2"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    EXPECT_EQ(screen->draft.lines[0].itemId, u"i2"_s);
    EXPECT_EQ(screen->draft.lines[0].quantity, kit::Decimal(4));
    EXPECT_EQ(screen->draft.lines[0].bonus, kit::Decimal(1));
    nextLine(0);
    typeAndPress(u"B2"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 1));
    EXPECT_EQ(screen->message->text(), errorText("stock.itemTwice", {{u"line"_s, u"1"_s}}));
    EXPECT_EQ(screen->draft.lines[1].itemId, u"i2"_s) << "named, not refused";
    // The valuation prices every line at once.
    screen->valuations->button(1)->click();
    // The second valuation prices the screws at 3 and the first at 2: 4 x 3 = 12 and 4 x 2 = 8.
    // The bonus of 1 is not priced; with it the totals would be 15 and 10.
    EXPECT_EQ(screen->text(C::total, 0), u"12.000"_s);
    screen->valuations->button(0)->click();
    EXPECT_EQ(screen->text(C::total, 0), u"8.000"_s);
}

// TEST_P bodies run once their suite is given parameters, here the two languages that arabic()
// tells apart. The tests in tests/ui/StockVoucherFilesTest.cpp belong to the same suite and have
// no such line of their own, so this one serves both.
UI_BOTH_LANGUAGES(StockVouchersTest);
