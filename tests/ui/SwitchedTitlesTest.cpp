// After a live language switch (Ctrl+Shift+L) every tab's title reads in the new language: a screen's, a
// preview's opened from that screen, and one of a preview titled by its own texts (the payslips).
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/Screen.h"
#include "ShellSupport.h"
#include "UiSupport.h"

#include <QTest>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<QByteArray> someBytes() {
    co_return QByteArray("%PDF-1.4");
}

// A screen titled by a text of the tables, which previews a file as the report screens do.
class TitledScreen : public ScreenController {
public:
    QString screenTitle() const override { return t(u"screen.roles"); }
    ScreenController *freshCopy() override { return new TitledScreen; }
};

class SwitchedTitlesTest : public ShellFixture {
protected:
    SwitchedTitlesTest() : ShellFixture(u"titles"_s) {}
};

} // namespace

TEST_P(SwitchedTitlesTest, EveryTabsTitleFollowsALanguageSwitch) {
    openCompany();
    ASSERT_TRUE(app->books);
    auto *opener = new TitledScreen;
    app->push(opener, std::nullopt);
    settleEvents();
    testing_support::run(opener->preview([] { return someBytes(); }));
    settleEvents();
    Tab *previewed = app->tab;
    ASSERT_TRUE(previewed);
    ASSERT_EQ(previewed->trail.size(), 2);

    app->select(app->newTab());
    app->push(new PreviewController(
                  "%PDF-1.4", [] { return kit::text(u"payroll.slip") + u" 3/2026"_s; }, false),
              std::nullopt);
    settleEvents();
    Tab *slips = app->tab;
    ASSERT_NE(slips, previewed);

    const kit::Language other = arabic() ? kit::Language::en : kit::Language::ar;
    QTest::keyClick(app->main, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    settleEvents();
    ASSERT_EQ(kit::Texts::shared().language(), other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const kit::Texts &texts = kit::Texts::shared();
    EXPECT_EQ(slips->title, texts.text(u"payroll.slip", other) + u" 3/2026"_s);
    app->select(previewed);
    settleEvents();
    EXPECT_EQ(previewed->title, texts.text(u"screen.roles", other)) << "the preview follows its screen";
    EXPECT_EQ(previewed->trail.last().screen->screenTitle(), texts.text(u"screen.roles", other));
    saveScreenshot(app->main, u"switched-preview-title"_s);

    // And again, back: the preview follows the screen's second copy too.
    QTest::keyClick(app->main, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    settleEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(previewed->title, texts.text(u"screen.roles", other.other()));
    EXPECT_EQ(slips->title, texts.text(u"payroll.slip", other.other()) + u" 3/2026"_s);
}

UI_BOTH_LANGUAGES(SwitchedTitlesTest);
