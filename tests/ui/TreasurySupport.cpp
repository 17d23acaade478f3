/*
 * Scripts the server's answers for the treasury tests, types through voucher forms and reads back
 * what was sent. The typing helpers follow the focus: each enter() fills whichever field has it,
 * and its key moves on to the next. The order of the calls is therefore the form's tab order, and
 * a field added to or moved in a form shifts every value after it. The JSON builders paste their
 * arguments in as they are, so a quote or a backslash in one would break the answer.
 */
#include "ui/TreasurySupport.h"

namespace ui_testing {

ReportBooks::Setup chequeOperationsCompany() {
    ReportBooks::Setup setup;
    setup.moreAccounts = bankAccount;
    setup.permissions = {QStringLiteral("treasury.cheques"), QStringLiteral("treasury.void"),
                         QStringLiteral("treasury.approve"), QStringLiteral("reports.view")};
    setup.requireApproval = true;
    return setup;
}

// The party, bank and voucher are the same for every cheque; only the arguments tell two cheques
// apart. The amount is written as a JSON string, not a number.
std::string chequeJson(const std::string &id, const std::string &number, const std::string &due,
                       const std::string &amount, const std::string &direction, const std::string &state,
                       const std::string &drawer) {
    return R"({"id":")" + id + R"(","voucherId":"v1","direction":")" + direction + R"(","state":")" + state +
           R"(","number":")" + number + R"(","dueDate":")" + due + R"(","amount":")" + amount +
           R"(","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
           R"("bank":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank"},)"
           R"("drawnOn":"Arab Bank","drawer":")" +
           drawer + R"("})";
}

std::string chequeOperationJson(const std::string &id, const std::string &kind, const std::string &status,
                                int number, const std::vector<std::string> &cheques,
                                const std::string &direction) {
    // Each element of cheques must already be a whole JSON object, such as chequeJson returns.
    // Lines are numbered from 1 with a comma before all but the first, so two cheques give lineNo
    // 1 and 2, and none gives an empty list.
    std::string lines;
    int n = 0;
    for (const std::string &c : cheques) {
        lines +=
            std::string(n ? "," : "") + R"({"lineNo":)" + std::to_string(n + 1) + R"(,"cheque":)" + c + "}";
        ++n;
    }
    // For the other kinds this stays empty and the answer has no account key at all, rather than a
    // null one. The total is fixed at 80.5 and does not follow the cheques.
    std::string account;
    if (kind == "deposit" || kind == "clearingDeposit" || kind == "endorsement")
        account = R"("account":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank"},)";
    return R"({"id":")" + id + R"(","version":1,"kind":")" + kind + R"(","direction":")" + direction +
           R"(","status":")" + status + R"(","date":"2026-03-15","number":)" + std::to_string(number) +
           R"(,"branchId":"b1",)" + account +
           R"("total":"80.5","notes":"first","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","lines":[)" +
           lines + "]}";
}

// Null when nothing has the focus or when the focused widget is not a line edit; enter() asserts
// on that.
QLineEdit *focused() {
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

void enter(const QString &text, Qt::Key key) {
    QLineEdit *field = focused();
    ASSERT_TRUE(field);
    // Selecting first makes typed text replace the old value. With an empty text only the key is
    // sent and the value stays.
    field->selectAll();
    if (!text.isEmpty())
        typeText(field, text);
    QTest::keyClick(field, key);
    settleEvents();
}

void typeCashReceipt(ui::VoucherController &screen) {
    testing_support::spinUntil([&] { return screen.isEditing && screen.links.size() == 3 && !screen.isBusy; },
                               3000);
    screen.dateField->setFocus();
    screen.dateField->selectAll();
    // Dates are typed as day, month and year without separators: 15032026 is 15 March 2026.
    enter(QStringLiteral("15032026"));
    enter(QStringLiteral("R-1"));
    enter({});
    enter(QStringLiteral("100"));
    // The party is typed into its own field by name, and the Tab from there sets where the next
    // enter() lands.
    typeText(screen.partyField, QStringLiteral("3.1"));
    QTest::keyClick(screen.partyField, Qt::Key_Tab);
    enter(QStringLiteral("100"));
}

void typeReceiptUpToTheChequeAmount(ui::VoucherController &screen) {
    // The amounts must agree: 60 in total is 50 in cash and 10 by cheque.
    screen.totalField->setFocus();
    enter(QStringLiteral("60"));
    typeText(screen.partyField, QStringLiteral("3.1"));
    QTest::keyClick(screen.partyField, Qt::Key_Tab);
    enter(QStringLiteral("50"));
    enter({});
    enter({});
    enter(QStringLiteral("10"));
    enter(QStringLiteral("01042026"));
    enter(QStringLiteral("77"));
}

void replyVoucherReads(ReportBooks &data) {
    using testing_support::ScriptedReply;
    const std::string base = ReportBooks::base;
    // Three keys are answered, and typeCashReceipt waits for exactly three links before it types.
    // Two of them share the account a12.
    data.reply("GET " + base + "/default-accounts",
               ScriptedReply::json(200, R"([{"key":"mainCash","accountId":"a11"},)"
                                        R"({"key":"chequesInSafe","accountId":"a12"},)"
                                        R"({"key":"postDatedCheques","accountId":"a12"}])"));
    data.reply("GET " + base + "/vouchers/next-number", ScriptedReply::json(200, "8"));
    data.reply("GET " + base + "/accounts/p1/balance",
               ScriptedReply::json(200, R"({"balance":"-250","creditLimit":"1000"})"));
    data.reply("GET " + base + "/accounts/p1/branches", ScriptedReply::json(200, "[]"));
}

// The part may stand anywhere in the path, so a short one also matches longer paths. The last
// match wins; without one, or with a body that is not a JSON object, the result is empty.
QJsonObject lastBodyTo(const ReportBooks &data, const std::string &method, const std::string &part) {
    QJsonObject found;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path.find(part) != std::string::npos)
            found = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    return found;
}

} // namespace ui_testing
