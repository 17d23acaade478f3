// Quick hands get what slow hands get: seeded scripts of gestures over the sale, the quotation, the counter,
// a stock voucher, a receipt, a journal entry, a cheque return, the employee card, a purchase and a stock
// transfer, each given slowly and quickly (QuickHands.h), must send the same requests and end on the same
// screen; where a read the script names fails and its refusal of what was given meanwhile came into view,
// quick hands are held to the script given slowly without the steps that refusal named. A script that differs
// fails the first time: none is given twice. The table holds seeds of each kind that pass, and seeds that
// show a known hole of the input gate, skipped with its name until it is mended. A wider sweep runs by hand
// (tests/ui/quick-sweep.sh splits it over processes):
//   ACCOUNTING_QUICK_SEEDS=100-199 [ACCOUNTING_QUICK_KINDS=sale,counter] ui_tests
//   --gtest_filter='QuickHandsSweep*'
// and one printed script alone, shortened at will:
//   ACCOUNTING_QUICK_STEPS="sale ar: code=0 tab qty=3 ^ save.key" ui_tests --gtest_filter='QuickHandsSweep*'
// (ACCOUNTING_QUICK_SHORTEN=1 shortens each failing one; ACCOUNTING_QUICK_REPEAT=20 gives each of them that
// many times, to see that the harness is steady; ACCOUNTING_QUICK_SLOW_TWICE=1 gives them slowly twice, so
// that what differs then is the harness's own.)
#include "ui/QuickHands.h"
#include "ui/UiSupport.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace quick_hands;

namespace {

struct Seeded {
    const char *kind;
    unsigned seed;
    const char *fault; // the hole it shows today; none when it passes
};

const Seeded table[] = {
    {"sale", 1, nullptr},
    {"sale", 2, nullptr},
    {"sale", 6, nullptr},
    {"sale", 7, nullptr},
    {"sale", 10, nullptr},
    {"sale", 11, nullptr},
    {"sale", 14, nullptr},
    {"sale", 15, nullptr},
    {"quotation", 1, nullptr},
    {"quotation", 2, nullptr},
    {"quotation", 7, nullptr},
    {"quotation", 8, nullptr},
    {"quotation", 10, nullptr},
    {"quotation", 11, nullptr},
    {"quotation", 12, nullptr},
    {"quotation", 13, nullptr},
    {"counter", 2, nullptr},
    {"counter", 3, nullptr},
    {"counter", 5, nullptr},
    {"counter", 6, nullptr},
    {"counter", 8, nullptr},
    {"counter", 9, nullptr},
    {"counter", 10, nullptr},
    {"counter", 11, nullptr},
    {"stockIn", 1, nullptr},
    {"stockIn", 3, nullptr},
    {"stockIn", 4, nullptr},
    {"stockIn", 5, nullptr},
    {"stockIn", 6, nullptr},
    {"stockIn", 7, nullptr},
    {"stockIn", 10, nullptr},
    {"stockIn", 12, nullptr},
    {"receipt", 1, nullptr},
    {"receipt", 2, nullptr},
    {"receipt", 3, nullptr},
    {"receipt", 4, nullptr},
    {"receipt", 5, nullptr},
    {"receipt", 6, nullptr},
    {"receipt", 7, nullptr},
    {"receipt", 8, nullptr},
    {"journal", 1, nullptr},
    {"journal", 2, nullptr},
    {"journal", 3, nullptr},
    {"journal", 4, nullptr},
    {"journal", 5, nullptr},
    {"journal", 6, nullptr},
    {"journal", 7, nullptr},
    {"journal", 8, nullptr},
    {"chequeReturn", 1, nullptr},
    {"chequeReturn", 2, nullptr},
    {"chequeReturn", 3, nullptr},
    {"chequeReturn", 4, nullptr},
    {"chequeReturn", 5, nullptr},
    {"chequeReturn", 6, nullptr},
    {"chequeReturn", 7, nullptr},
    {"chequeReturn", 8, nullptr},
    {"employee", 1, nullptr},
    {"employee", 2, nullptr},
    {"employee", 3, nullptr},
    {"employee", 4, nullptr},
    {"employee", 5, nullptr},
    {"employee", 6, nullptr},
    {"employee", 7, nullptr},
    {"employee", 8, nullptr},
    {"purchase", 1, nullptr},
    {"purchase", 3, nullptr},
    {"purchase", 6, nullptr},
    {"purchase", 8, nullptr},
    {"purchase", 9, nullptr},
    {"purchase", 12, nullptr},
    {"purchase", 13, nullptr},
    {"purchase", 15, nullptr},
    {"transfer", 1, nullptr},
    {"transfer", 2, nullptr},
    {"transfer", 3, nullptr},
    {"transfer", 4, nullptr},
    {"transfer", 9, nullptr},
    {"transfer", 10, nullptr},
    {"transfer", 12, nullptr},
    {"transfer", 14, nullptr},
};

class QuickHandsTest : public ::testing::TestWithParam<Seeded> {};

std::string seededName(const ::testing::TestParamInfo<Seeded> &info) {
    return std::string(info.param.kind) + "_" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, QuickHandsTest, ::testing::ValuesIn(table), seededName);

// With ACCOUNTING_QUICK_SHORTEN set, a failing script is given again shortened, as short as it still fails.
// Each failing script also says itself on one line of its own ("quick-hands differ: sale ar: ..."), and its
// shortest form ("quick-hands shortened: ..."), which a sweep collects.
void expectAlike(const Script &script) {
    const QString differ = differences(script);
    EXPECT_TRUE(differ.isEmpty()) << differ.toStdString();
    if (differ.isEmpty())
        return;
    std::cout << "quick-hands differ: " << written(script).toStdString() << std::endl;
    if (qEnvironmentVariableIsSet("ACCOUNTING_QUICK_SHORTEN")) {
        const Script shortest = shortened(script);
        std::cout << "quick-hands shortened: " << written(shortest).toStdString() << " (from "
                  << written(script).toStdString() << ')' << std::endl;
        ADD_FAILURE() << "shortened: " << differences(shortest).toStdString();
    }
}

} // namespace

// A script that differs once differs: it fails the first time.
TEST_P(QuickHandsTest, QuickHandsGetWhatSlowHandsGet) {
    if (GetParam().fault)
        GTEST_SKIP() << GetParam().fault;
    expectAlike(drawn(QString::fromLatin1(GetParam().kind), GetParam().seed));
}

TEST(QuickHandsSweep, TheSeedsOrTheScriptNamed) {
    const QString steps = qEnvironmentVariable("ACCOUNTING_QUICK_STEPS");
    const std::vector<unsigned> seeds = seedsAsked();
    if (steps.isEmpty() && seeds.empty())
        GTEST_SKIP() << "name ACCOUNTING_QUICK_SEEDS (17, 100-199) or ACCOUNTING_QUICK_STEPS";
    const int repeat = std::max(1, qEnvironmentVariableIntValue("ACCOUNTING_QUICK_REPEAT"));
    QStringList kinds = qEnvironmentVariable("ACCOUNTING_QUICK_KINDS").split(u',', Qt::SkipEmptyParts);
    if (kinds.isEmpty())
        kinds = kindNames();
    std::vector<std::pair<std::string, Script>> scripts;
    if (!steps.isEmpty()) {
        const std::optional<Script> script = read(steps);
        ASSERT_TRUE(script) << "not a script: " << steps.toStdString();
        scripts.emplace_back("the script given", *script);
    }
    for (const unsigned seed : seeds)
        for (const QString &kind : kinds)
            scripts.emplace_back(kind.toStdString() + " seed " + std::to_string(seed), drawn(kind, seed));
    for (const auto &[name, script] : scripts)
        for (int time = 0; time < repeat; ++time) {
            SCOPED_TRACE(name);
            expectAlike(script);
        }
}
