// The treasury voucher draft: the checks of a simple and a compound voucher in their order, the record the
// server takes, and a saved voucher read back.
#include "AccountingKit/drafts/VoucherDraft.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;
using kit::VoucherDraft;

namespace {

// Fills what a received cheque needs. Bank, payee and id stay unset, so a test that turns the
// voucher into a payment has to set the bank itself or meet cheque.bankRequired.
VoucherDraft::Cheque cheque(const char *number, const char *amount) {
    VoucherDraft::Cheque c;
    c.date = day("2024-07-01");
    c.number = QString::fromUtf8(number);
    c.amount = dec(amount);
    c.drawnOn = u"Bank"_s;
    return c;
}

// Total 100: 60 in cash, a received cheque of 40.
VoucherDraft receipt() {
    // The parts agree: 60 + 40 = 100 with nothing by other means, and the one cheque matches
    // chequesValue, so a row that breaks one thing meets the check for that thing. The blanks
    // around 123 are deliberate: the error args and the record both expect the number trimmed.
    VoucherDraft draft(S::VoucherKind::receipt, day("2024-06-01"), u"b1"_s);
    draft.requestId = u"REQ"_s;
    draft.party = account("p");
    draft.total = dec("100");
    draft.cash = dec("60");
    draft.cashAccount = account("cash");
    draft.chequesValue = dec("40");
    draft.cheques = {cheque(" 123 ", "40")};
    return draft;
}

VoucherDraft compound() {
    VoucherDraft draft = receipt();
    // A compound draft needs no party of its own; InputRecords shows the account of the first
    // filled line, l1, sent in its place.
    draft.party.reset();
    draft.isCompound = true;
    draft.lines = {VoucherDraft::Line(), VoucherDraft::Line{dec("70"), account("l1"), {}, centre("cc")},
                   VoucherDraft::Line{dec("30"), account("l2"), u"n"_s, std::nullopt}};
    return draft;
}

TEST(VoucherDraftTest, ValidationRaisesTheFirstFailedCheck) {
    // One broken draft: change is applied to compound() or receipt(), as isCompound says, and args
    // has to match the error's whole map, so a row with {} also checks that the error carries no
    // args.
    struct Row {
        const char *name;
        std::function<void(VoucherDraft &)> change;
        QString code;
        QMap<QString, QString> args;
        bool isCompound = false;
    };
    // The first two rows break two things at once to fix the order: the date is checked before the
    // party, and the party before the total. The sums at the end are separate checks. Lowering
    // only the cheque to 30 leaves 60 + 40 = 100 intact and fails against the header's 40;
    // lowering the header value too makes the cheques agree, and then 60 + 30 = 90 fails against
    // 100.
    const std::vector<Row> rows = {
        {"no date first",
         [](VoucherDraft &d) { d.date.reset(), d.party.reset(); },
         u"client.dateInvalid"_s,
         {}},
        {"no party, even with no total",
         [](VoucherDraft &d) { d.party.reset(), d.total = {}; },
         u"client.partyRequired"_s,
         {}},
        {"line without account",
         [](VoucherDraft &d) { d.lines[2].account.reset(); },
         u"client.lineAccount"_s,
         {{u"line"_s, u"3"_s}},
         true},
        {"line without amount",
         [](VoucherDraft &d) { d.lines[1].amount = {}; },
         u"client.voucherLineAmount"_s,
         {{u"line"_s, u"2"_s}},
         true},
        {"compound with empty lines only",
         [](VoucherDraft &d) { d.lines = {VoucherDraft::Line()}; },
         u"client.partyRequired"_s,
         {},
         true},
        {"no total", [](VoucherDraft &d) { d.total = {}; }, u"treasury.amountInvalid"_s, {}},
        {"cash without its account",
         [](VoucherDraft &d) { d.cashAccount.reset(); },
         u"treasury.cashAccountRequired"_s,
         {}},
        {"other means without account",
         [](VoucherDraft &d) { d.other = dec("1"); },
         u"treasury.otherAccountRequired"_s,
         {}},
        {"cheque number of blanks",
         [](VoucherDraft &d) {
             d.cheques = {VoucherDraft::Cheque(), cheque("  ", "40")};
         },
         u"client.chequeIncomplete"_s,
         {{u"line"_s, u"2"_s}}},
        {"cheque without due date",
         [](VoucherDraft &d) { d.cheques[0].date.reset(); },
         u"client.chequeIncomplete"_s,
         {{u"line"_s, u"1"_s}}},
        {"cheque of zero",
         [](VoucherDraft &d) { d.cheques[0].amount = {}; },
         u"client.chequeIncomplete"_s,
         {{u"line"_s, u"1"_s}}},
        {"received cheque without its bank",
         [](VoucherDraft &d) { d.cheques[0].drawnOn = u" \t"_s; },
         u"cheque.drawnOnRequired"_s,
         {{u"cheque"_s, u"123"_s}}},
        {"paid cheque without the company's bank",
         [](VoucherDraft &d) { d.kind = S::VoucherKind::payment; },
         u"cheque.bankRequired"_s,
         {{u"cheque"_s, u"123"_s}}},
        {"cheques below their header value",
         [](VoucherDraft &d) { d.cheques[0].amount = dec("30"); },
         u"client.chequesMismatch"_s,
         {{u"value"_s, u"40.000"_s}, {u"total"_s, u"30.000"_s}}},
        {"no cheque rows with a header value",
         [](VoucherDraft &d) { d.cheques.clear(); },
         u"client.chequesMismatch"_s,
         {{u"value"_s, u"40.000"_s}, {u"total"_s, u"0.000"_s}}},
        {"lines off the total",
         [](VoucherDraft &d) { d.lines[2].amount = dec("29.999"); },
         u"treasury.linesMismatch"_s,
         {{u"total"_s, u"100.000"_s}, {u"parts"_s, u"99.999"_s}},
         true},
        {"parts off the total",
         [](VoucherDraft &d) { d.cheques[0].amount = dec("30"), d.chequesValue = dec("30"); },
         u"treasury.totalMismatch"_s,
         {{u"total"_s, u"100.000"_s}, {u"parts"_s, u"90.000"_s}}},
    };
    for (const Row &row : rows) {
        VoucherDraft draft = row.isCompound ? compound() : receipt();
        row.change(draft);
        // Copied after the change and compared after the throw: input() must leave the draft as
        // the user typed it, even when it refuses it.
        const VoucherDraft before = draft;
        // The argument is the one that goes out as allowRepeatedCheques; none of these checks is
        // about repeats.
        const kit::ServerError error = raised([&] { draft.input(false); });
        EXPECT_EQ(error.code, row.code) << row.name;
        EXPECT_EQ(error.args, row.args) << row.name;
        EXPECT_EQ(draft, before) << row.name;
    }
}

TEST(VoucherDraftTest, InputRecords) {
    VoucherDraft simple = receipt();
    simple.otherAccount = account("other"); // nothing paid by other means: not sent
    // An untouched cheque row is dropped: the record still has one cheque.
    simple.cheques.append(VoucherDraft::Cheque());
    // Unlike the cheque number, this text goes out with its blanks, while notes made only of
    // blanks are left out altogether.
    simple.paidTo = u"  Sami "_s;
    simple.notes = u"   "_s;
    simple.partyBranchId = u"pb"_s;
    simple.commissionPercent = dec("2.5"); // no collector: not sent
    expectWire(simple.input(false), R"({
        "date": "2024-06-01", "branchId": "b1", "partyAccountId": "p", "total": "100", "cashAmount": "60",
        "cashAccountId": "cash", "otherAmount": "0",
        "cheques": [{"number": "123", "dueDate": "2024-07-01", "amount": "40", "drawnOn": "Bank"}],
        "paidTo": "  Sami ", "clientRequestId": "REQ", "allowRepeatedCheques": false,
        "partyBranchId": "pb"})");

    VoucherDraft many = compound();
    // As a payment the cheque now needs the company's bank, or input() would refuse it.
    many.kind = S::VoucherKind::payment;
    many.cheques[0].bank = account("bank");
    many.cheques[0].payee = account("payee");
    // The id of a cheque that is already saved has to travel with it.
    many.cheques[0].id = u"ch1"_s;
    // Set on purpose although the expected record has no partyBranchId: a compound voucher does
    // not send it.
    many.partyBranchId = u"pb"_s;
    many.collector = account("col");
    // With a collector present the percent is sent, the opposite of the simple voucher above.
    many.commissionPercent = dec("2.5");
    expectWire(many.input(true), R"({
        "date": "2024-06-01", "branchId": "b1", "partyAccountId": "l1", "total": "100", "cashAmount": "60",
        "cashAccountId": "cash", "otherAmount": "0",
        "cheques": [{"number": "123", "dueDate": "2024-07-01", "amount": "40", "drawnOn": "Bank",
                     "bankAccountId": "bank", "id": "ch1", "payeeAccountId": "payee"}],
        "clientRequestId": "REQ", "allowRepeatedCheques": true, "collectorId": "col",
        "commissionPercent": "2.5",
        "lines": [{"accountId": "l1", "amount": "70", "costCentreId": "cc"},
                  {"accountId": "l2", "amount": "30", "notes": "n"}]})");
}

TEST(VoucherDraftTest, SavedVouchers) {
    S::ChequeView saved;
    saved.id = u"ch1"_s;
    saved.number = u"55"_s;
    saved.dueDate = u"2024-07-01"_s;
    saved.amount = u"40"_s;
    saved.party = S::AccountName{u"p"_s, u"1"_s, u"طرف"_s, std::nullopt};
    // A bank is put on a received cheque so that the test can see the draft leave it out.
    saved.bank = S::AccountName{u"bank"_s, u"2"_s, u"بنك"_s, std::nullopt};
    S::VoucherView view;
    view.kind = S::VoucherKind::receipt;
    view.date = u"2024-06-01"_s;
    view.branchId = u"b1"_s;
    view.party = saved.party;
    view.total = u"40"_s;
    view.cashAmount = u"0"_s;
    view.otherAmount = u"0"_s;
    view.chequesAmount = u"40"_s;
    // isCommissionTyped is not set yet, so this 3 must not come back as a percent the user typed.
    view.commissionPercent = u"3"_s;
    view.cheques = {saved};

    VoucherDraft draft(view, {account("p")}, {});
    EXPECT_EQ(draft.party, account("p"));
    EXPECT_FALSE(draft.isCompound);
    EXPECT_FALSE(draft.commissionPercent.has_value()); // the server's own percent
    // A voucher saved without lines still gets one blank line, and one saved without cheques gets
    // one blank cheque further down, so a form has a row to type in.
    EXPECT_EQ(draft.lines, QList<VoucherDraft::Line>{VoucherDraft::Line()});
    ASSERT_EQ(draft.cheques.size(), 1);
    EXPECT_FALSE(draft.cheques[0].bank.has_value()); // a receipt's cheques have no bank of ours
    EXPECT_FALSE(draft.cheques[0].payee.has_value());
    EXPECT_EQ(draft.cheques[0].date, day("2024-07-01"));

    view.kind = S::VoucherKind::payment;
    view.isCommissionTyped = true;
    view.lines = {S::VoucherLineView{saved.party, u"40"_s, std::nullopt, u"cc"_s}};
    view.cheques.clear();
    // The saved line alone makes the draft compound. Its cost centre cc is found in the list
    // passed in; its account p is in no list, so it is still kept but marked inactive.
    draft = VoucherDraft(view, {}, {centre("cc")});
    EXPECT_TRUE(draft.isCompound);
    EXPECT_EQ(draft.commissionPercent, dec("3"));
    EXPECT_EQ(draft.cheques, QList<VoucherDraft::Cheque>{VoucherDraft::Cheque()});
    ASSERT_EQ(draft.lines.size(), 1);
    EXPECT_EQ(draft.lines[0].costCentre, centre("cc"));
    EXPECT_FALSE(draft.lines[0].account->isActive);

    // Neither the kind nor the branch counts as typed content, and nor do the cash account and the
    // compound switch set next. A single field of a cheque does, here the drawer. The test writes
    // to cheques[0] directly, so it relies on a new draft starting with one cheque row.
    VoucherDraft fresh(S::VoucherKind::payment, std::nullopt, u"b1"_s);
    EXPECT_TRUE(fresh.isEmpty());
    fresh.cashAccount = account("cash");
    fresh.isCompound = true;
    EXPECT_TRUE(fresh.isEmpty());
    fresh.cheques[0].drawer = u"x"_s;
    EXPECT_FALSE(fresh.isEmpty());
}

} // namespace
