// The mouse wheel over the drop-downs, numbers and days of screens being edited, a report's filter among
// them: over a control the user has not gone into it scrolls the page and changes no value, sends nothing
// and leaves nothing unsaved; once a click has focused a drop-down, the drop-down takes it.
#include "AccountingUI/hr/EmployeeController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "ui/HrSupport.h"
#include "ui/JournalSupport.h"
#include "ui/WorkshopFixture.h"

#include <QAbstractItemView>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using namespace workshop_testing;

namespace {

// The reply to GET /employees/e1. Gender, birth date, annual leave and hasLeft are all set, so the
// four fields the wheel is turned over start from saved values.
const char *laterEmployee =
    R"({"accountId":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil","version":4,"cardId":"k1",)"
    R"("card":{"birthDate":"1990-05-12","gender":"male","hiredOn":"2020-01-01","annualLeave":14,)"
    R"("hasLeft":false}})";

// What the user reads in the control: a drop-down's chosen entry, a field's text.
QString shownValue(QWidget *control) {
    // The index is kept beside the text, so a move between two entries that read alike still shows
    // as a change.
    if (auto *choice = qobject_cast<QComboBox *>(control))
        return QString::number(choice->currentIndex()) + u' ' + choice->currentText();
    if (auto *field = qobject_cast<QLineEdit *>(control))
        return field->text();
    return {};
}

// The scroll areas around the control, innermost first.
QList<QAbstractScrollArea *> pagesAround(QWidget *control) {
    // The walk starts at the control's parent, so a control that is itself a scroll area is not
    // counted among its own pages.
    QList<QAbstractScrollArea *> areas;
    for (QWidget *parent = control->parentWidget(); parent; parent = parent->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(parent))
            areas.append(area);
    return areas;
}

// The sum of the vertical positions tells whether anything moved without knowing which of the
// nested areas took the wheel.
int scrolledBy(const QList<QAbstractScrollArea *> &areas) {
    int sum = 0;
    for (QAbstractScrollArea *area : areas)
        sum += area->verticalScrollBar()->value();
    return sum;
}

// An area at its end, or one with no range at all (0 of 0), does not count. One area with room
// left is enough.
bool canScrollDown(const QList<QAbstractScrollArea *> &areas) {
    return std::any_of(areas.cbegin(), areas.cend(), [](QAbstractScrollArea *area) {
        return area->verticalScrollBar()->value() < area->verticalScrollBar()->maximum();
    });
}

// Each opener below fills data with books of its own, shows a screen inside page and returns it,
// so the one test body can treat all of them alike. The screen belongs to the scroll area, and the
// area to page.
class WheelTest : public WorkshopTest {
public:
    // The tab's scroll area, as the shell shows a screen: lower than the screen, so that it scrolls.
    std::unique_ptr<QScrollArea> page;

    // This body runs before page and then the base's shell and data are destroyed, so the server
    // has stopped by the time the screen inside page goes. data is null if no opener ran.
    ~WheelTest() override {
        if (data)
            data->server.stop();
    }

    // Takes over the screen: setWidget makes the scroll area its owner, and assigning page
    // destroys the previous area together with the screen in it. The screen is settled only after
    // the window is shown.
    template <class Screen> Screen *shown(Screen *screen) {
        shell.books = data->books;
        shell.push(screen);
        page = std::make_unique<QScrollArea>();
        // The screen fills the area's width but keeps its minimum height, so whatever does not fit
        // in the 260 pixels is left to scroll.
        page->setWidgetResizable(true);
        page->setWidget(screen);
        showWindow(page.get(), {1120, 260});
        settleScreen(*screen);
        return screen;
    }

    ScreenController *newJobCard() {
        books(manager);
        auto *card = shown(new JobCardController(data->books));
        // The customers load after the card is shown. Waiting for all three keeps a late load out
        // of the request count that the test compares before and after the wheel.
        testing_support::spinUntil([&] { return card->customers().size() == 3; }, 3000);
        return card;
    }

    ScreenController *editedEmployee() {
        data = std::make_unique<ReportBooks>(staffCompany({u"employees.manage"_s}, 1));
        // Both replies must be scripted before the controller is opened, because opening runs to
        // its end on the next lines.
        data->reply("GET " + ReportBooks::base + "/employee-sections", ScriptedReply::json(200, "[]"));
        data->reply("GET " + ReportBooks::base + "/employees/e1", ScriptedReply::json(200, laterEmployee));
        ScreenController *made = testing_support::run(EmployeeController::opened(data->books, u"e1"_s));
        auto *card = shown(qobject_cast<EmployeeController *>(made));
        // A saved employee opens for reading, so the edit command has to run before the card
        // counts as a screen being edited.
        EXPECT_TRUE(runCommand(card->commands(), u"edit"_s));
        idle(*card);
        EXPECT_TRUE(card->isEditing);
        return card;
    }

    ScreenController *newJournalEntry() {
        // Two open branches: the wheel skips a closed one.
        ReportBooks::Setup setup = journalCompany(allJournalRights());
        setup.branches = R"([{"id":"b1","code":"01","nameAr":"الفرع الرئيسي","nameEn":"Head office",)"
                         R"("isActive":true},{"id":"b2","code":"02","nameAr":"فرع إربد","nameEn":"Irbid",)"
                         R"("isActive":true}])";
        data = std::make_unique<ReportBooks>(setup);
        data->reply("GET " + ReportBooks::base + "/journals/next-number", ScriptedReply::json(200, "12"));
        return shown(new JournalEntryController(data->books));
    }

    ScreenController *trialBalance() {
        data = std::make_unique<ReportBooks>();
        return shown(new TrialBalanceController(data->books, period("2024-01-01", "2024-06-30"), {}));
    }

    // A card's field by its label, or a screen's own control by name.
    static QWidget *control(ScreenController *screen, const QString &name) {
        // For a card the name is a field label, and an unknown label gives null, which the test's
        // assertion on the control catches. The other two screens have names of their own.
        if (auto *card = qobject_cast<CardBase *>(screen)) {
            CardField *field = fieldOf(*card, name);
            if (!field)
                return nullptr;
            // The drop-down comes first, so a field that has both a drop-down and a line edit
            // gives the drop-down.
            if (QComboBox *choice = field->comboBox())
                return choice;
            return field->lineEdit();
        }
        // Any name but "branch" means the date field. The cast gives both arms of the conditional
        // one pointer type, which the language requires; the trial balance below needs it too.
        if (auto *entry = qobject_cast<JournalEntryController *>(screen))
            return name == u"branch" ? static_cast<QWidget *>(entry->branchButton) : entry->dateField;
        if (auto *trial = qobject_cast<TrialBalanceController *>(screen))
            return name == u"level"      ? static_cast<QWidget *>(trial->level)
                   : name == u"branches" ? static_cast<QWidget *>(trial->branches)
                                         : trial->fromField;
        return nullptr;
    }

    // Focuses the control with a click, as the user would: a drop-down's list opens and Escape closes it.
    static void clickInto(QWidget *control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        // An editable drop-down is left out: a click in its middle goes into its text and opens no
        // list.
        if (auto *choice = qobject_cast<QComboBox *>(control); choice && !choice->isEditable()) {
            // The list is a popup window of its own, so its visibility is read from the view's
            // window and not from the drop-down.
            QWidget *list = choice->view()->window();
            testing_support::spinUntil([&] { return list->isVisible(); }, 2000);
            // The key goes to the list's view. Escape closes the list without choosing, so the
            // value stays as it was; waiting for the list to hide keeps it from taking the next
            // wheel turn.
            QTest::keyClick(choice->view(), Qt::Key_Escape);
            testing_support::spinUntil([&] { return !list->isVisible(); }, 2000);
        }
    }
};

} // namespace

// Each case runs in two halves on a freshly opened screen: the wheel over the control without
// focus, then again after a click into it.
TEST_P(WheelTest, AWheelOverAControlNotFocusedScrollsThePageAndChangesNothing) {
    struct Case {
        const char *screen;
        // A pointer to the fixture's opener, called through this, so every case gets its own
        // screen and server.
        ScreenController *(WheelTest::*open)();
        QString control;
    };
    const Case cases[] = {
        {"job card", &WheelTest::newJobCard, u"job.isRecall"_s},
        {"job card", &WheelTest::newJobCard, u"job.isFinished"_s},
        {"job card", &WheelTest::newJobCard, u"job.type"_s},
        {"job card", &WheelTest::newJobCard, u"job.odometer"_s},
        {"job card", &WheelTest::newJobCard, u"job.receivedOn"_s},
        {"employee card", &WheelTest::editedEmployee, u"field.gender"_s},
        {"employee card", &WheelTest::editedEmployee, u"field.hasLeft"_s},
        {"employee card", &WheelTest::editedEmployee, u"field.annualLeave"_s},
        {"employee card", &WheelTest::editedEmployee, u"field.birthDate"_s},
        {"journal entry", &WheelTest::newJournalEntry, u"branch"_s},
        {"journal entry", &WheelTest::newJournalEntry, u"date"_s},
        {"trial balance", &WheelTest::trialBalance, u"level"_s},
        {"trial balance", &WheelTest::trialBalance, u"branches"_s},
        {"trial balance", &WheelTest::trialBalance, u"from"_s},
    };
    // Set at the first page that could scroll. It limits the test to one screenshot, and at the
    // end it proves that the scrolling check ran at least once.
    bool pictured = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.control.toStdString());
        // The old screen goes first, while the books it was made with still exist; the opener then
        // replaces data.
        page.reset();
        ScreenController *screen = (this->*c.open)();
        QWidget *over = control(screen, c.control);
        ASSERT_TRUE(over && over->isVisible());
        if (auto *choice = qobject_cast<QComboBox *>(over)) {
            ASSERT_GT(choice->count(), 1) << "a wheel could change it";
            // At the last entry a wheel towards the user has nowhere to go.
            if (choice->currentIndex() == choice->count() - 1)
                choice->setCurrentIndex(0);
        }
        // Qt focuses a widget with this policy when the wheel turns over it, and a drop-down
        // focused that way would then take the wheel itself.
        EXPECT_NE(over->focusPolicy(), Qt::WheelFocus) << "a wheel gives it no focus";
        page->ensureWidgetVisible(over, 0, 0);
        // Opening or editing a screen may have left the focus in a control, possibly this very
        // one.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        settleLayout(page.get());

        // The starting values are read only after the layout has settled, or the scrolling done by
        // ensureWidgetVisible could be mistaken for the wheel's.
        const QString before = shownValue(over);
        // Compared with itself later and not expected to be false, since choosing the first entry
        // above may already count as a change.
        const bool unsaved = screen->hasUnsavedChanges();
        const std::size_t sent = data->server.requests().size();
        const QList<QAbstractScrollArea *> areas = pagesAround(over);
        // Asked before the wheel turns: a control at the foot of the page may leave nothing below
        // to scroll to, and then no movement is expected.
        const bool scrolls = canScrollDown(areas);
        const int scrolled = scrolledBy(areas);
        turnWheel(over, -1);
        settleEvents();
        EXPECT_EQ(shownValue(over), before);
        EXPECT_EQ(screen->hasUnsavedChanges(), unsaved);
        EXPECT_EQ(data->server.requests().size(), sent) << "nothing is read or sent for it";
        EXPECT_FALSE(over->hasFocus());
        if (scrolls) {
            EXPECT_GT(scrolledBy(areas), scrolled) << "the page scrolls under the wheel";
        }
        if (!pictured && scrolls) {
            saveScreenshot(page.get(), u"wheel-scrolled-card"_s);
            pictured = true;
        }

        // Gone into with a click, a drop-down takes the wheel as before.
        page->ensureWidgetVisible(over, 0, 0);
        settleLayout(page.get());
        clickInto(over);
        ASSERT_TRUE(over->hasFocus());
        // Read again after the click, so that only the second turn of the wheel is measured. A
        // drop-down was kept off its last entry, so a turn towards the user has an entry to move
        // to, say from index 0 to 1.
        const QString focusedBefore = shownValue(over);
        turnWheel(over, -1);
        settleEvents();
        // A drop-down takes the wheel once focused; a field never does.
        if (qobject_cast<QComboBox *>(over)) {
            EXPECT_NE(shownValue(over), focusedBefore) << "the focused drop-down takes the wheel";
        } else {
            EXPECT_EQ(shownValue(over), focusedBefore);
        }
    }
    EXPECT_TRUE(pictured) << "at least one page could scroll";
}

// GoogleTest instantiates parameterized tests per fixture class, so WheelTest needs its own line
// although it derives from WorkshopTest.
UI_BOTH_LANGUAGES(WheelTest);
