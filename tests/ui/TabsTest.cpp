// A tab's place and the tab memory: what is kept of each tab, the stored record, its key and its reading.
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/frame/Shell.h"
#include "ui/FrameSupport.h"
#include "ui/UiSupport.h"

#include <QSettings>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// A screen that reports exactly the place handed to it, or none, so a test can pair any place with
// any screen kind in a trail. Its fresh copy reports the same place.
class PlacedScreen : public ScreenController {
public:
    explicit PlacedScreen(std::optional<Place> where) : where(std::move(where)) {}
    std::optional<Place> where;
    std::optional<Place> place() const override { return where; }
    ScreenController *freshCopy() override { return new PlacedScreen(where); }
};

// It has a type and an id but no kind, so a kind in an expected place can only have come from the
// trail entry that holds the screen.
const Place savedJournal{.type = u"journal"_s, .id = u"j7"_s};

class TabsTest : public ::testing::Test {
protected:
    OpenBooks open;
    std::shared_ptr<kit::CompanyBooks> books = open.books();

    // The pairs go onto the trail in the order given: the first is the bottom screen, the last the
    // one on top. An empty list gives a tab with no screens.
    std::unique_ptr<Tab> tabWith(QList<std::pair<std::optional<Place>, std::optional<ScreenKind>>> screens) {
        auto tab = std::make_unique<Tab>(nullptr, new ShellController(books, nullptr));
        for (auto &[place, kind] : screens)
            tab->trail.append(Tab::Entry{new PlacedScreen(place), kind, nullptr});
        return tab;
    }
};

} // namespace

TEST_F(TabsTest, ThePlaceOfATab) {
    struct Case {
        const char *name;
        QList<std::pair<std::optional<Place>, std::optional<ScreenKind>>> trail;
        std::optional<Place> place;
    };
    // The topmost screen decides where it can: the journal over the list gives its own place,
    // without the list's kind. A top screen with neither place nor kind falls through to the
    // report under it. The kind comes from the trail entry, not from the screen's place, so "x" is
    // dropped where the entry has none.
    const Case cases[] = {
        {"a report opened by kind",
         {{std::nullopt, ScreenKind::trialBalance}},
         Place{.kind = u"trialBalance"_s}},
        {"a saved journal over a journal list",
         {{std::nullopt, ScreenKind::journals}, {savedJournal, std::nullopt}},
         savedJournal},
        {"a saved journal opened by kind",
         {{savedJournal, ScreenKind::journal}},
         Place{.kind = u"journal"_s, .type = u"journal"_s, .id = u"j7"_s}},
        {"a bottom place keeps no stale kind",
         {{Place{.kind = u"x"_s, .type = u"statement"_s, .id = u"a1"_s}, std::nullopt}},
         Place{.type = u"statement"_s, .id = u"a1"_s}},
        {"the backup is never kept", {{std::nullopt, ScreenKind::backup}}, std::nullopt},
        {"a kindless screen over a report",
         {{std::nullopt, ScreenKind::balanceSheet}, {std::nullopt, {}}},
         Place{.kind = u"balanceSheet"_s}},
        {"an empty trail", {}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tabWith(c.trail)->place(), c.place) << c.name;
}

TEST_F(TabsTest, TheRecordReadsBackAndRefusesWhatItCannotRead) {
    // The three tabs cover a kind alone, a type with id and dates, and a place with nothing set,
    // which must survive the round trip as a tab of its own.
    const TabMemory::Saved saved{
        {Place{.kind = u"trialBalance"_s},
         Place{.type = u"statement"_s, .id = u"a1"_s, .from = u"2025-01-01"_s, .to = u"2025-03-31"_s},
         Place{}},
        1};
    const QByteArray json = TabMemory::encode(saved);
    EXPECT_FALSE(json.contains('\n'));
    // The first and third places have no id, so a null written for an unset field would show up
    // here.
    EXPECT_FALSE(json.contains("\"id\":null"));
    EXPECT_EQ(TabMemory::decode(json), saved);

    // Unknown members are ignored. Decoding does not check the selected index against the tabs: 5
    // with a single tab is returned as it stands, and toReopen is what brings it into range.
    EXPECT_EQ(TabMemory::decode(R"({"tabs":[{}],"selected":5,"more":1})"), (TabMemory::Saved{{Place{}}, 5}));
    EXPECT_EQ(TabMemory::decode(R"({"tabs":[{"kind":"log","extra":[1]}],"selected":0})"),
              (TabMemory::Saved{{Place{.kind = u"log"_s}}, 0}));
    // One unreadable part refuses the whole record: a tab with a numeric kind is not skipped, it
    // makes the result nullopt.
    for (const char *bad :
         {R"({"tabs":[]})", R"({"selected":0})", R"({"tabs":{},"selected":0})",
          R"({"tabs":[],"selected":"0"})", R"({"tabs":[],"selected":1.5})",
          R"({"tabs":[{"kind":3}],"selected":0})", R"({"tabs":[7],"selected":0})", "[]", "not json", ""})
        EXPECT_EQ(TabMemory::decode(bad), std::nullopt) << bad;
}

TEST_F(TabsTest, OneRecordPerServerUserWorkspaceCompanyAndYear) {
    const QString server = open.server.url().toString();
    EXPECT_EQ(TabMemory::key(*books), u"tabs|"_s + server + u"|sam|w1|c1|y1"_s);
    // Books without a year get "-" as the last part of the key, so their record stays apart from
    // the one kept for year y1.
    const auto withoutYear = open.books({}, false, false);
    EXPECT_EQ(TabMemory::key(*withoutYear), u"tabs|"_s + server + u"|sam|w1|c1|-"_s);

    QSettings settings;
    // QSettings outlives the process, so a record left by an earlier run would break the check
    // that nothing is stored yet.
    settings.clear();
    const TabMemory memory(&settings);
    EXPECT_EQ(memory.load(*books), std::nullopt);
    memory.save({{Place{.kind = u"log"_s}}, 0}, *books);
    memory.save({{Place{.kind = u"users"_s}}, 0}, *withoutYear);
    EXPECT_EQ(memory.load(*books), (TabMemory::Saved{{Place{.kind = u"log"_s}}, 0}));
    EXPECT_EQ(memory.load(*withoutYear), (TabMemory::Saved{{Place{.kind = u"users"_s}}, 0}));
    // An empty list replaces the stored record and reads back as an empty list, which differs from
    // the nullopt of books never saved.
    memory.save({{}, 0}, *books);
    EXPECT_EQ(memory.load(*books), (TabMemory::Saved{{}, 0}));
    settings.clear();
}

TEST_F(TabsTest, SavingLeavesOutTabsWithoutAPlaceAndReopeningKeepsToTheLimit) {
    auto report = tabWith({{std::nullopt, ScreenKind::trialBalance}});
    auto empty = tabWith({});
    auto journal = tabWith({{savedJournal, ScreenKind::journal}});
    // The selected index counts only the tabs kept: the journal is third of three, but with the
    // empty tab left out it is at index 1.
    EXPECT_EQ(TabMemory::collect({report.get(), empty.get(), journal.get()}, journal.get()).selected, 1);
    // When the selected tab is itself left out, the selection falls back to the first one kept.
    const auto savedOnEmpty = TabMemory::collect({report.get(), empty.get(), journal.get()}, empty.get());
    EXPECT_EQ(savedOnEmpty.tabs.size(), 2);
    EXPECT_EQ(savedOnEmpty.selected, 0);

    TabMemory::Saved many;
    // The ids equal the positions, so a last id of 19 shows that the first twenty tabs are kept
    // and the later ones dropped.
    for (int i = 0; i < 25; ++i)
        many.tabs.append(Place{.id = QString::number(i)});
    // Position 22 is valid among the 25 tabs but is cut off by the limit, so the selection becomes
    // 0; 3 is still there and stays, and a negative index also becomes 0.
    many.selected = 22;
    const TabMemory::Saved reopen = TabMemory::toReopen(many);
    EXPECT_EQ(reopen.tabs.size(), TabMemory::reopenLimit);
    EXPECT_EQ(reopen.tabs.last().id, u"19"_s);
    EXPECT_EQ(reopen.selected, 0);
    many.selected = 3;
    EXPECT_EQ(TabMemory::toReopen(many).selected, 3);
    many.selected = -1;
    EXPECT_EQ(TabMemory::toReopen(many).selected, 0);
}
