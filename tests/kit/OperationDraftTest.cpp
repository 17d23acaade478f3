// The cheque operation draft: the kinds of work, the checks of input() in their order, the record the
// server takes, adding picked cheques, the total, and a saved operation read back.
#include "AccountingKit/drafts/OperationDraft.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using kit::ChequeWork;
using kit::OperationDraft;

namespace {

using State = S::ChequeState;
using Kind = S::OperationKind;

// The number is built from the id, so q1 gets 000q1. The amount is passed as text, which lets a
// test give one that is not a number.
S::ChequeView cheque(const char *id, const char *amount = "100") {
    S::ChequeView c;
    c.id = QString::fromLatin1(id);
    c.voucherId = u"v1"_s;
    c.number = u"000"_s + c.id;
    c.dueDate = u"2024-07-01"_s;
    c.amount = QString::fromLatin1(amount);
    c.party = {u"p"_s, u"2101"_s, u"زبون"_s, std::nullopt};
    return c;
}

// A draft that passes input() for the kinds of work tried below, which the tests then spoil or
// extend. The account is set even where the work needs none, and the request id is fixed so that
// whole records can be compared.
OperationDraft filled(ChequeWork work) {
    OperationDraft draft(work, day("2024-06-01"), u"b1"_s);
    draft.requestId = u"REQ"_s;
    draft.account = account("bank");
    draft.add({cheque("q1")});
    return draft;
}

// Comparing JSON objects ignores the order of keys but notices a field that should have been left
// out.
QJsonObject sent(const S::OperationInput &input) {
    return api::toJson(input).toObject();
}
QJsonObject object(const char *json) {
    return QJsonDocument::fromJson(json).object();
}

TEST(OperationDraftTest, EachWorkHasItsKindAccountAndStates) {
    struct Row {
        ChequeWork work;
        const char *raw;
        Kind kind;
        bool needsAccount;
        // These lists are compared with their order, so chequeStates must give the states in the
        // sequence written here.
        QList<State> received;
        QList<State> issued;
    };
    // A return is the widest case: a received cheque may be under collection, collected or
    // endorsed, while an issued one must be collected. A collection also treats the two directions
    // differently; the other works do not.
    const std::vector<Row> rows = {
        {ChequeWork::deposit, "deposit", Kind::deposit, true, {State::open}, {State::open}},
        {ChequeWork::endorsement, "endorsement", Kind::endorsement, true, {State::open}, {State::open}},
        {ChequeWork::_return,
         "return",
         Kind::_return,
         false,
         {State::underCollection, State::collected, State::endorsed},
         {State::collected}},
        {ChequeWork::collection,
         "collection",
         Kind::collection,
         false,
         {State::underCollection},
         {State::open}},
        {ChequeWork::stop, "stop", Kind::stop, false, {State::open}, {State::open}},
    };
    // Makes a newly added kind of work fail here until it has a row of its own.
    ASSERT_EQ(api::allCases<ChequeWork>().size(), rows.size());
    for (const Row &r : rows) {
        SCOPED_TRACE(r.raw);
        EXPECT_EQ(api::wire(r.work), QString::fromLatin1(r.raw));
        EXPECT_EQ(api::fromWire<ChequeWork>(QString::fromLatin1(r.raw)), r.work);
        EXPECT_EQ(kit::operationKind(r.work), r.kind);
        EXPECT_EQ(kit::chequeWork(r.kind), r.work);
        EXPECT_EQ(kit::needsAccount(r.work), r.needsAccount);
        // Every work has either an account or directions, never both and never neither.
        EXPECT_EQ(kit::hasDirections(r.work), !r.needsAccount);
        EXPECT_EQ(kit::chequeStates(r.work, S::ChequeDirection::received), r.received);
        EXPECT_EQ(kit::chequeStates(r.work, S::ChequeDirection::issued), r.issued);
    }
    // Two kinds lead back to the deposit, so going from kind to work and back loses the clearing.
    // The draft keeps that apart in clears.
    EXPECT_EQ(kit::chequeWork(Kind::clearingDeposit), ChequeWork::deposit);
    // Reading the wire text is case sensitive, and an unknown text gives no value instead of an
    // error.
    EXPECT_EQ(api::fromWire<ChequeWork>(u"Deposit"), std::nullopt);
}

// The checks run in the order date, account, cheques. Several rows break more than one of them,
// and the code raised shows which came first.
TEST(OperationDraftTest, InputRaisesTheFirstFailedCheck) {
    struct Row {
        const char *name;
        ChequeWork work;
        std::function<void(OperationDraft &)> change;
        QString code;
    };
    const auto nothing = [](OperationDraft &) {};
    // Takes away the account and leaves one blank line, so both the account and the cheque checks
    // could fail. Works that need an account must complain about that first; the others go on to
    // the missing cheque.
    const auto fresh = [](OperationDraft &d) {
        d.account.reset();
        d.lines = {OperationDraft::Line()};
    };
    const std::vector<Row> rows = {
        {"no date before anything", ChequeWork::stop,
         [](OperationDraft &d) {
             d.date.reset();
             d.lines.clear();
         },
         u"client.dateInvalid"_s},
        {"a new deposit", ChequeWork::deposit, fresh, u"client.bankRequired"_s},
        {"a new endorsement", ChequeWork::endorsement, fresh, u"cheque.endorseeRequired"_s},
        {"a new return", ChequeWork::_return, fresh, u"cheque.none"_s},
        {"a new collection", ChequeWork::collection, fresh, u"cheque.none"_s},
        {"a new stop", ChequeWork::stop, fresh, u"cheque.none"_s},
        {"a deposit without its bank, with cheques", ChequeWork::deposit,
         [](OperationDraft &d) { d.account.reset(); }, u"client.bankRequired"_s},
        {"only a note without a cheque", ChequeWork::deposit,
         [](OperationDraft &d) {
             // A line counts for this check only through its cheque, so a note alone does not make
             // the draft ready.
             d.lines = {OperationDraft::Line{std::nullopt, u"late"_s}};
         },
         u"cheque.none"_s},
        {"a return needs no account", ChequeWork::_return, [](OperationDraft &d) { d.account.reset(); },
         QString()},
        {"a filled deposit", ChequeWork::deposit, nothing, QString()},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        OperationDraft draft = filled(r.work);
        r.change(draft);
        // Kept to show that a failed input() leaves the draft as it was, so the user can correct
        // it and try again.
        const OperationDraft before = draft;
        // An empty code marks the rows that must pass.
        if (r.code.isEmpty()) {
            EXPECT_NO_THROW(draft.input());
            continue;
        }
        EXPECT_EQ(raised([&] { draft.input(); }).code, r.code);
        EXPECT_EQ(draft, before);
    }
}

TEST(OperationDraftTest, InputRecords) {
    struct Row {
        const char *name;
        ChequeWork work;
        std::function<void(OperationDraft &)> change;
        const char *json;
    };
    const std::vector<Row> rows = {
        {"a deposit", ChequeWork::deposit, [](OperationDraft &) {},
         R"({"kind":"deposit","date":"2024-06-01","branchId":"b1","lines":[{"chequeId":"q1"}],"accountId":"bank",)"
         R"("clientRequestId":"REQ"})"},
        {"a clearing deposit", ChequeWork::deposit, [](OperationDraft &d) { d.clears = true; },
         R"({"kind":"clearingDeposit","date":"2024-06-01","branchId":"b1","lines":[{"chequeId":"q1"}],)"
         R"("accountId":"bank","clientRequestId":"REQ"})"},
        // Only a deposit clears; a return marked so stays a return, without an account.
        {"a return marked as clearing, with an account", ChequeWork::_return,
         [](OperationDraft &d) { d.clears = true; },
         R"({"kind":"return","date":"2024-06-01","branchId":"b1","lines":[{"chequeId":"q1"}],)"
         R"("clientRequestId":"REQ"})"},
        {"an endorsement with notes, notes of lines and a cost centre", ChequeWork::endorsement,
         [](OperationDraft &d) {
             // Notes with some text go out exactly as typed, with their outer spaces. Notes made
             // only of blanks are left out, as the stop in the last row shows.
             d.notes = u" to Ali "_s;
             d.costCentre = centre("cc");
             // The direction leaves no trace in the record expected for an endorsement.
             d.direction = S::ChequeDirection::issued;
             // The cheque is sent but its blank note is not.
             d.lines.append({cheque("q2", "50"), u"   "_s});
             // Without a cheque the line is dropped together with its note, so four lines give
             // three in the record.
             d.lines.append({std::nullopt, u"dropped"_s});
             d.lines.append({cheque("q3", "5"), u" a "_s});
         },
         R"({"kind":"endorsement","date":"2024-06-01","branchId":"b1","lines":[{"chequeId":"q1"},)"
         R"({"chequeId":"q2"},{"chequeId":"q3","note":" a "}],"accountId":"bank","notes":" to Ali ",)"
         R"("costCentreId":"cc","clientRequestId":"REQ"})"},
        {"a stop with blank notes", ChequeWork::stop, [](OperationDraft &d) { d.notes = u" \t"_s; },
         R"({"kind":"stop","date":"2024-06-01","branchId":"b1","lines":[{"chequeId":"q1"}],)"
         R"("clientRequestId":"REQ"})"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        OperationDraft draft = filled(r.work);
        r.change(draft);
        EXPECT_EQ(sent(draft.input()), object(r.json));
    }
    // The same request on every try of one draft; a new draft, a new request.
    OperationDraft draft(ChequeWork::stop, day("2024-06-01"), u"b1"_s);
    draft.add({cheque("q1")});
    // The constructor gives the draft its request id, and input() passes it on without renewing
    // it. A retry that made a new id would look like a different request.
    EXPECT_EQ(draft.requestId.size(), 36);
    EXPECT_EQ(draft.requestId, draft.requestId.toUpper());
    EXPECT_EQ(draft.input().clientRequestId, draft.input().clientRequestId);
    // The constructor accepts a missing date; it is input() that refuses one.
    EXPECT_NE(OperationDraft(ChequeWork::stop, std::nullopt, u"b1"_s).requestId, draft.requestId);
}

TEST(OperationDraftTest, AddingKeepsEachChequeOnce) {
    OperationDraft draft(ChequeWork::collection, day("2024-06-01"), u"b1"_s);
    EXPECT_TRUE(draft.isEmpty());
    // Adding no cheques still leaves exactly one blank line.
    draft.add({});
    EXPECT_EQ(draft.lines, (QList<OperationDraft::Line>{OperationDraft::Line()}));

    draft.add({cheque("q1"), cheque("q2")});
    // Two lines and not three: the blank line gives way to the cheques.
    ASSERT_EQ(draft.lines.size(), 2);
    EXPECT_TRUE(draft.has(u"q2"_s));
    EXPECT_FALSE(draft.has(u"q3"_s));
    EXPECT_FALSE(draft.isEmpty());

    // A note without a cheque survives; a cheque already on a line is not added again.
    draft.lines.append({std::nullopt, u"call the bank"_s});
    // This blank line disappears at the next add, while the note before it stays in its place.
    // Since q2 is already present, only q3 is appended.
    draft.lines.append(OperationDraft::Line());
    draft.add({cheque("q2"), cheque("q3")});
    QStringList ids;
    // Shows a line by its cheque or else by its note, so a blank line left behind would appear as
    // an empty text.
    for (const OperationDraft::Line &line : draft.lines)
        ids.append(line.cheque ? line.cheque->id : line.note);
    EXPECT_EQ(ids, (QStringList{u"q1"_s, u"q2"_s, u"call the bank"_s, u"q3"_s}));
}

// The total follows the cheques on the lines, and isEmpty() tells whether the draft holds anything
// entered.
TEST(OperationDraftTest, TotalsAndEmptiness) {
    OperationDraft draft(ChequeWork::deposit, day("2024-06-01"), u"b1"_s);
    EXPECT_EQ(draft.total(), dec("0"));
    draft.add({cheque("q1", "1250.500")});
    EXPECT_EQ(draft.total(), dec("1250.5"));
    // An amount that cannot be read adds nothing and does not spoil the sum: 1250.500 + 0.25 =
    // 1250.75.
    draft.add({cheque("q2", "n/a"), cheque("q3", "0.25")});
    EXPECT_EQ(draft.total(), dec("1250.75"));

    OperationDraft blank(ChequeWork::deposit, day("2024-06-01"), u"b1"_s);
    blank.lines.clear();
    // Neither the clearing mark nor a cost centre makes a draft count as filled in.
    blank.clears = true;
    blank.costCentre = centre("cc");
    EXPECT_TRUE(blank.isEmpty());
    // A single space is enough here, although input() would leave such notes out. The same holds
    // for the note of a line below.
    blank.notes = u" "_s;
    EXPECT_FALSE(blank.isEmpty());
    blank.notes.clear();
    blank.lines = {OperationDraft::Line{std::nullopt, u" "_s}};
    EXPECT_FALSE(blank.isEmpty());
}

TEST(OperationDraftTest, ASavedOperationReadsBack) {
    S::OperationView view;
    view.id = u"o1"_s;
    view.version = 4;
    view.kind = Kind::clearingDeposit;
    view.direction = S::ChequeDirection::received;
    view.date = u"2024-06-02"_s;
    view.branchId = u"b2"_s;
    // No cost centre in the list passed below has this id, so the draft ends up without one.
    view.costCentreId = u"gone"_s;
    // The account is missing from the list too, but the view carries its code and names. The draft
    // rebuilds it from them and marks it inactive, so an old operation still shows its account.
    view.account = S::AccountName{u"old"_s, u"1201"_s, u"مصرف قديم"_s, u"Old bank"_s};
    view.lines = {{2, cheque("q2"), u"second"_s}, {1, cheque("q1"), std::nullopt}};
    const OperationDraft draft(view, {account("bank")}, {centre("cc")});
    EXPECT_EQ(draft.work, ChequeWork::deposit);
    EXPECT_TRUE(draft.clears);
    EXPECT_EQ(draft.date, day("2024-06-02"));
    EXPECT_EQ(draft.branchId, u"b2"_s);
    EXPECT_EQ(draft.costCentre, std::nullopt);
    ASSERT_TRUE(draft.account);
    EXPECT_EQ(draft.account->code, u"1201"_s);
    EXPECT_EQ(draft.account->nameEn, u"Old bank"_s);
    EXPECT_FALSE(draft.account->isActive);
    ASSERT_EQ(draft.lines.size(), 2);
    EXPECT_EQ(draft.lines[0].cheque->id, u"q2"_s); // in the view's order
    EXPECT_EQ(draft.lines[0].note, u"second"_s);
    EXPECT_EQ(draft.lines[1].note, QString());
    // The work and clears together give back the kind that was saved.
    EXPECT_EQ(draft.input().kind, Kind::clearingDeposit);

    S::OperationView bare = view;
    bare.kind = Kind::_return;
    // February has no 30th day, so the date reads as missing and the rest of the operation is
    // still read.
    bare.date = u"2024-02-30"_s;
    bare.account.reset();
    bare.lines.clear();
    // This id is in the list, so the full cost centre is found.
    bare.costCentreId = u"cc"_s;
    const OperationDraft read(bare, {account("bank")}, {centre("cc")});
    EXPECT_EQ(read.work, ChequeWork::_return);
    EXPECT_FALSE(read.clears);
    EXPECT_EQ(read.date, std::nullopt);
    EXPECT_EQ(read.costCentre, centre("cc"));
    // Reading an operation without lines adds no blank one.
    EXPECT_TRUE(read.lines.isEmpty());
    // Each draft read from a view gets a request id of its own, even when both come from the same
    // operation.
    EXPECT_NE(read.requestId, draft.requestId);
}

} // namespace
