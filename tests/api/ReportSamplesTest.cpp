// The report operations' sample replies read and written back.
#include "api/ReportRows.h"

using namespace report_testing;

namespace {

// Every key of the sample replies reaches a field: decoding and encoding again gives the same JSON.
TEST_F(ReportOperationsTest, SampleRepliesSurviveARoundTrip) {
    // Compares parsed values rather than text, so spacing and key order do not matter. A key that
    // decoding drops is missing from the left side and fails; the sample is printed to show which
    // one.
    const auto same = [](const std::string &text, auto decoded) {
        EXPECT_EQ(api::toJson(decoded), api::parseJson(QByteArray::fromStdString(text))) << text;
    };
    // The pointer is never read. It only lets T be deduced, as a template lambda cannot be called
    // with plain angle brackets; hence the typed null pointers below.
    const auto read = []<class T>(const std::string &text, T *) {
        return api::decodeJson<T>(QByteArray::fromStdString(text));
    };
    same(statementJson, read(statementJson, static_cast<S::AccountStatement *>(nullptr)));
    same(trialBalanceJson, read(trialBalanceJson, static_cast<S::TrialBalance *>(nullptr)));
    same(incomeJson, read(incomeJson, static_cast<S::IncomeStatement *>(nullptr)));
    same(balanceJson, read(balanceJson, static_cast<S::BalanceSheet *>(nullptr)));
    same(ifrsJson, read(ifrsJson, static_cast<S::IfrsStatement *>(nullptr)));
    same(cashFlowJson, read(cashFlowJson, static_cast<S::CashFlowStatement *>(nullptr)));
    same(movementsJson, read(movementsJson, static_cast<S::Movements *>(nullptr)));
    // The only sample whose top level is an array, so its type is a list.
    same(documentsJson, read(documentsJson, static_cast<QList<S::FoundDocument> *>(nullptr)));
    same(expensesJson, read(expensesJson, static_cast<S::ExpenseAnalysis *>(nullptr)));
    same(partyBalancesJson, read(partyBalancesJson, static_cast<S::PartyBalances *>(nullptr)));
    same(partyMovementsJson, read(partyMovementsJson, static_cast<S::PartyMovements *>(nullptr)));
}

} // namespace
