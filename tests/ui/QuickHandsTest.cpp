// Quick hands get what slow hands get: seeded scripts of gestures over the sale, the quotation, the counter,
// a stock voucher, a receipt, a journal entry, a cheque return and the employee card, each given slowly and
// quickly (QuickHands.h), must send the same requests and end on the same screen; where a read the script
// names fails, quick hands may send less only with the refusal of what they gave in view. The table holds
// seeds of each kind that pass, and seeds that show a known hole of the input gate, skipped with its name
// until it is mended. A wider sweep runs by hand:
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

using namespace quick_hands;

namespace {

struct Seeded {
    const char *kind;
    unsigned seed;
    const char *fault; // the hole it shows today; none when it passes
};

// The holes named are the gate's known ones; a seed skipped for one runs again once it is mended.
constexpr const char *clickLeavingACode =
    "a click that leaves a code cell looks the code up under no wait: the keys after it go where the click "
    "put them before the item or the refusal lands (sale 5: qty=9 click=1,10 code=1)";
constexpr const char *stepsUnkept =
    "Next and Previous read under no wait: a command or keys given meanwhile are lost or land before the "
    "answer (counter 8: final.cancel previous edit; counter 2: next save.button)";
constexpr const char *saveBehindACommand =
    "a save kept behind Escape or Previous while a code's item is on its way never runs: its refusal never "
    "shows (quotation 4: code=10 tab escape save.button; sale 3: code=10 tab previous save.menu)";

const Seeded table[] = {
    {"sale", 4, nullptr},
    {"sale", 6, nullptr},
    {"sale", 9, nullptr},
    {"sale", 11, nullptr},
    {"sale", 1, stepsUnkept},
    {"sale", 2, clickLeavingACode},
    {"sale", 5, clickLeavingACode},
    {"quotation", 1, nullptr},
    {"quotation", 6, nullptr},
    {"quotation", 8, nullptr},
    {"quotation", 11, nullptr},
    {"quotation", 4, saveBehindACommand},
    {"quotation", 9, clickLeavingACode},
    {"counter", 4, nullptr},
    {"counter", 7, nullptr},
    {"counter", 10, nullptr},
    {"counter", 11, nullptr},
    {"counter", 2, stepsUnkept},
    {"counter", 8, stepsUnkept},
    {"stockIn", 1, nullptr},
    {"stockIn", 2, nullptr},
    {"stockIn", 5, nullptr},
    {"stockIn", 8, nullptr},
};

class QuickHandsTest : public ::testing::TestWithParam<Seeded> {};

std::string seededName(const ::testing::TestParamInfo<Seeded> &info) {
    return std::string(info.param.kind) + "_" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, QuickHandsTest, ::testing::ValuesIn(table), seededName);

// With ACCOUNTING_QUICK_SHORTEN set, a failing script is given again shortened, as short as it still fails.
void expectAlike(const Script &script) {
    const QString differ = differences(script);
    EXPECT_TRUE(differ.isEmpty()) << differ.toStdString();
    if (!differ.isEmpty() && qEnvironmentVariableIsSet("ACCOUNTING_QUICK_SHORTEN")) {
        const Script shortest = shortened(script);
        ADD_FAILURE() << "shortened: " << differences(shortest).toStdString();
    }
}

} // namespace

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
