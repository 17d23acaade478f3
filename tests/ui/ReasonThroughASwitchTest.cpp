// A date refused in a document's header and said beside it, through a language switch, with the user's own
// keys and clicks, at the smallest window with the sidebar open, a middling one and a large one: the copy
// the switch made says the reason where a screen opened in that language says it, floating where that one
// floats and taking room where it takes room, its rows where that one's stand.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/HeaderFields.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

QList<int> rowsOf(ui::ScreenController *screen) {
    QList<int> rows;
    for (const QWidget *view : screen->findChildren<QWidget *>()) {
        bool inTable = false;
        for (const QWidget *outer = view->parentWidget(); outer && outer != screen;
             outer = outer->parentWidget())
            inTable = inTable || qobject_cast<const QAbstractItemView *>(outer);
        if (view->isVisible() && !inTable &&
            (qobject_cast<const QLineEdit *>(view) || qobject_cast<const QAbstractItemView *>(view)))
            rows.append(view->mapTo(screen, QPoint()).y());
    }
    return rows;
}

// Where a screen's reason stands and its page with it: the reason's place from its field's corner, the
// height on the screen of each field and table shown in the order the screen made them (a copy makes them
// in the same order), the width of its lines and whether its page scrolls.
struct Placed {
    QRect reason;
    QList<int> rows;
    int linesWidth = 0;
    bool scrolls = false;
    bool operator==(const Placed &) const = default;
};

void PrintTo(const Placed &placed, std::ostream *out) {
    *out << "reason at " << placed.reason.x() << ',' << placed.reason.y() << ' ' << placed.reason.width()
         << 'x' << placed.reason.height() << ", rows at";
    for (const int y : placed.rows)
        *out << ' ' << y;
    *out << ", lines " << placed.linesWidth << " wide" << (placed.scrolls ? ", the page scrolls" : "");
}

class ReasonThroughASwitchTest : public ShellFixture {
protected:
    ReasonThroughASwitchTest() : ShellFixture(u"reasonThroughASwitch"_s) {}

    void SetUp() override {
        ShellFixture::SetUp();
        server.companyReplies["/stores"] =
            R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true}])";
        server.companyReplies["/cost-centres"] =
            R"([{"id":"k1","code":"10","nameAr":"الإدارة","nameEn":"Administration","isActive":true}])";
        server.grant(
            everyPermission().insert(1, R"("stock.manage","treasury.vouchers","treasury.cheques",)"));
        openCompany();
        narrowWithSidebar(*app);
    }

    void switchLanguage() {
        const kit::Language before = kit::Texts::shared().language();
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        awaitLanguage(before.other());
    }

    QScrollArea *page() const { return app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s); }

    // A new document of the kind in a tab of its own, its lists read.
    ui::ScreenController *openNew(ui::ScreenKind kind) {
        ui::ScreenController *screen = openInOwnTab(*app, kind);
        if (!screen)
            return nullptr;
        settleScreen(*screen);
        if (auto *lines = qobject_cast<ui::LinesController *>(screen); lines && !lines->isEditing) {
            EXPECT_TRUE(ui::runCommand(lines->commands(), u"new"_s));
            settleScreen(*screen);
        }
        letRequestsLand();
        settleLayout(app->main);
        return screen;
    }

    // Digits that make no day typed over the date and left with Tab: the reason said beside it.
    void refuse(ui::ScreenController *screen, QLineEdit *date) {
        QTest::mouseClick(date, Qt::LeftButton);
        date->selectAll();
        typeText(date, u"3213"_s);
        QTest::keyClick(date, Qt::Key_Tab);
        settleScreen(*screen);
        settleLayout(app->main);
        ASSERT_TRUE(date->hasFocus()) << "the refused date keeps the keys";
        ASSERT_EQ(saidBeside(date), reason("client.dateInvalid"));
    }

    Placed placed(ui::ScreenController *screen, QLineEdit *date) const {
        const ui::Beside *beside = ui::Beside::of(date);
        const QLabel *said = beside ? beside->label : nullptr;
        const auto *lines = qobject_cast<ui::LinesController *>(screen);
        const QPoint corner = date->mapTo(screen, QPoint());
        return {said ? QRect(said->mapTo(screen, QPoint()) - corner, said->size()) : QRect(), rowsOf(screen),
                lines ? lines->table->width() : 0, page()->verticalScrollBar()->isVisible()};
    }

    // The date refused on a new document of the kind: where its reason stands. Where it `floatsOverNothing`,
    // the reason stands over nothing the page shows and nothing on the page moves: the rows stay, the page
    // takes no scroll bar and the lines keep their width.
    Placed refusedOnNew(ui::ScreenKind kind, const Field &field, bool floatsOverNothing) {
        ui::ScreenController *screen = openNew(kind);
        EXPECT_TRUE(screen);
        QLineEdit *date = screen ? field(screen) : nullptr;
        EXPECT_TRUE(date);
        if (!date)
            return {};
        const Placed before = placed(screen, date);
        refuse(screen, date);
        Placed said = placed(screen, date);
        if (floatsOverNothing) {
            EXPECT_EQ(said.rows, before.rows) << "the rows moved down";
            EXPECT_EQ(said.scrolls, before.scrolls) << "the page took a scroll bar";
            EXPECT_EQ(said.linesWidth, before.linesWidth) << "the lines narrowed";
            EXPECT_EQ(coveredBy(ui::Beside::of(date)->label, date), QStringList());
            EXPECT_TRUE(standsBeside(ui::Beside::of(date)->label, date));
        }
        return said;
    }
};
UI_BOTH_LANGUAGES(ReasonThroughASwitchTest);

} // namespace

// The reason said on the copy stands where a screen opened in the copy's language says it, the copy's rows
// where that screen's stand: a deposit's page and a payment's, laid out by their opening once the reason was
// said again there, found a free place the reason then took. The stock count's date at the smallest window
// with the sidebar closed floats its reason in both languages, in Arabic under the taller number field's
// frame, in English over the cost centre's empty field: the rows stay and the page takes no scroll bar
// narrowing the lines; the click aimed at the cost centre lands there.
TEST_P(ReasonThroughASwitchTest, TheCopysReasonStandsWhereAScreenOpenedInItsLanguageSaysIt) {
    using K = ui::StockVoucherController;
    using D = ui::ChequeOperationController;
    using V = ui::VoucherController;
    using J = ui::JournalEntryController;
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Field date;
        QSize size;
        // Over nothing the page shows: the rows stay, the lines keep their width.
        bool floatsInArabic = false;
        bool floatsInEnglish = false;
        bool sidebarOpen = true;
        bool floats(kit::Language in) const {
            return in == kit::Language::ar ? floatsInArabic : floatsInEnglish;
        }
    };
    const QList<Case> cases{
        {"a stock count's date", ui::ScreenKind::counts, fieldOf<K>(&K::dateField), QSize(900, 560), true,
         true, false},
        {"a deposit's date", ui::ScreenKind::deposit, fieldOf<D>(&D::dateField), QSize(1100, 700)},
        {"a payment's date", ui::ScreenKind::payments, fieldOf<V>(&V::dateField), QSize(900, 560)},
        {"a journal entry's date", ui::ScreenKind::journal, fieldOf<J>(&J::dateField), QSize(1600, 1000)},
    };
    const kit::Language language = kit::Texts::shared().language();
    int shot = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (app->frame->state->isSidebarOpen() != c.sidebarOpen)
            QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
        ASSERT_EQ(app->frame->state->isSidebarOpen(), c.sidebarOpen);
        app->main->resize(c.size);
        settleLayout(app->main);
        // As a screen opened in the other language says it.
        switchLanguage();
        const Placed opened = refusedOnNew(c.kind, c.date, c.floats(language.other()));
        saveScreenshot(app->main, u"reason-opened-in-its-language-"_s + QString::number(shot));
        switchLanguage();
        ASSERT_EQ(kit::Texts::shared().language(), language);

        refusedOnNew(c.kind, c.date, c.floats(language));
        saveScreenshot(app->main, u"reason-before-the-switch-"_s + QString::number(shot));
        switchLanguage();
        ui::ScreenController *screen = app->topScreen();
        ASSERT_TRUE(screen);
        settleScreen(*screen);
        letRequestsLand();
        settleLayout(app->main);
        QLineEdit *date = c.date(screen);
        ASSERT_TRUE(date);
        ASSERT_TRUE(date->hasFocus()) << "the copy's date has the keys";
        ASSERT_EQ(saidBeside(date), reason("client.dateInvalid")) << "the copy says the reason";
        saveScreenshot(app->main, u"reason-on-the-copy-"_s + QString::number(shot++));
        EXPECT_EQ(placed(screen, date), opened);

        // The click aimed at the cost centre where it shows lands there, the refused date giving way.
        if (auto *count = qobject_cast<K *>(screen)) {
            QLineEdit *centre = count->centreField;
            QTest::mouseClick(app->main->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              centre->mapTo(app->main, centre->rect().center()));
            settleLayout(app->main);
            EXPECT_TRUE(centre->hasFocus()) << "the click landed elsewhere";
            EXPECT_EQ(saidBeside(date), QString());
        }
        switchLanguage();
        ASSERT_EQ(kit::Texts::shared().language(), language);
    }
}
