// Helpers of the widget tests: both interface languages, windows that are really shown, screenshots.
#pragma once

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Screen.h"
#include "support/Async.h"
#include "support/Printing.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;

namespace ui_testing {

// The widget as the user meets it: a sheet or question over the window it belongs to, which it dims, the
// window's colour going on where the sheet reaches past it; any other widget alone; a tooltip shown over it
// drawn where it stands.
QImage shownPicture(QWidget *widget);

// Saves a PNG of the widget, as shownPicture gives it, as <folder>/<name>-<ar|en>.png when
// ACCOUNTING_SCREENSHOTS names a folder, and one in the dark appearance beside it (<name>-<ar|en>-dark.png)
// when the test runs in the light one.
void saveScreenshot(QWidget *widget, const QString &name);

// The bounds of the pixels inside `within` that stand out from its most common colour: what is drawn there.
QRect inkBounds(const QImage &picture, QRect within);
// Where the widget's text is painted: the middle of its ink in the area (by default all but a frame's
// width of its edges), as a share of the area's width (0 its left edge, 1 its right); -1 when there is none.
double inkCentre(QWidget *widget, QRect area = {});

// Shows the widget as an active top-level window of the given size and waits until it is exposed and laid
// out.
void showWindow(QWidget *widget, QSize size);

// Runs a test in the interface language of its parameter, and back in Arabic afterwards.
class BothLanguages : public ::testing::TestWithParam<kit::Language> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool arabic() const { return GetParam() == kit::Language::ar; }
};

std::string languageName(const ::testing::TestParamInfo<kit::Language> &info);

// A coroutine started and left running while the test works the widgets it opened.
template <class T> struct Started {
    std::shared_ptr<testing_support::Outcome<T>> outcome;
    QCoro::Task<void> driver;

    bool done() const { return outcome->done; }
    // Waits for the end and gives the value (the test fails when it threw or never ended).
    T result(int timeoutMs = 5000) {
        testing_support::spinUntil([this] { return outcome->done; }, timeoutMs);
        if (!outcome->done)
            throw testing_support::Stuck();
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*outcome->value);
    }
};

template <class T> Started<T> start(QCoro::Task<T> task) {
    auto outcome = std::make_shared<testing_support::Outcome<T>>();
    auto driver = testing_support::driveInto(std::move(task), outcome);
    return Started<T>{outcome, std::move(driver)};
}

// A screen with nothing of its own, where a test needs only the base.
class PlainScreen : public ui::ScreenController {
public:
    using ScreenController::ScreenController;
    ScreenController *freshCopy() override { return new PlainScreen; }
};

// Clicks the button with the mouse; false when the button was destroyed before its click had ended. A
// button reads and writes itself after its clicked signal returns, inside Qt, where the sanitizer build
// sees nothing: a view that builds its buttons again lets the old ones go later (framework/Rebuild.h).
bool clickOutlived(QAbstractButton *button);

// Types the text one key at a time, any script (QTest::keyClicks knows Latin keys only).
void typeText(QWidget *widget, const QString &text);

// Turns the mouse wheel over the widget's centre by the notches (negative: towards the user, scrolling
// down), delivered as the window system's wheel is: QTest has none, and a wheel a test sends goes to that
// widget alone, never on to its parents as the user's does.
void turnWheel(QWidget *widget, int notches);
// The same at a point of the window, turned over whatever stands there.
void turnWheelAt(QWidget *window, QPoint inWindow, int notches);

// Whether the widget is the editor of a table's cell (it stands over the cell while it is typed into).
bool isCellEditor(const QWidget *widget);

// What the widget shows, child by child in tree order: each widget that is not hidden within it, with its
// class, direction and texts (labels, buttons, fields with their placeholders, choices, the headers and
// cells of tables), so that two screens can be compared.
QStringList shownTexts(QWidget *root);

// Pairs of views side by side in one layout whose places overlap ("QLabel 'name' / QLabel 'caption'"), for
// every layout within the widget: a view squeezed below what it takes is drawn over its neighbour.
QStringList overlappingViews(QWidget *root);

// Whether all of the widget (or the part of it given in its own coordinates) is shown: visible, inside its
// window and inside the viewport of every scroll area around it.
bool wholeInView(const QWidget *widget, QRect part = {});
// Whether the label's text is shown: the label's height over the width of its text from its leading side,
// within its window, the scroll areas around it and every widget around it.
bool textInView(const QLabel *label);
// The part of the widget (or of `part`, in its coordinates) that is drawn: what every widget around it up to
// its window leaves of it, each clipping its children; in the widget's coordinates, empty when hidden.
QRect shownPart(const QWidget *widget, QRect part = {});
// The fields within `root` that a view around them cuts at their top: shown, but not from their first line
// (what a user reads or types into; the cells of a table of its own are left out).
QStringList cutAtTheTop(const QWidget *root);
// What keeps the sheet from showing its message and its buttons whole, as a user sees it: a message taller
// than its label shows it (lines cut off), the message or a button past the sheet's edges, a button not below
// the message, the sheet past the edges of its screen.
QStringList sheetFaults(const QWidget *sheet, const QLabel *message, const QList<const QWidget *> &buttons);
// The first label within `root` that shows the text; none when none does.
const QLabel *labelShowing(const QWidget *root, const QString &text);

// Lets posted events (layouts, deferred calls) run.
void settleEvents();

// Waits until the layouts of the widget's window have settled: a round of the event loop in which no
// widget of the window was laid out, moved, resized, shown or hidden, after every event posted before it was
// delivered, and those posted meanwhile too, until a pass delivers nothing (a reply that landed asks for a
// layout, or hands its text on through queued calls). What reads sizes, places or what a layout shows waits
// for it (after the load or the switch that changed them), never for a number of passes. Fails the test
// when the window is still moving at the time out.
void settleLayout(QWidget *widget, int timeoutMs = 5000);

// Waits until the screen is idle with its window settled: a load that starts on the first turn after the
// screen shows is waited for as well as one already running. Fails the test when it is still busy at the
// time out.
void settleScreen(ui::ScreenController &screen, int timeoutMs = 5000);

// Waits until the language in force is `language`: a switch asked for while something follows on the screen
// (an errand after a save) waits for it, as the user's does.
void awaitLanguage(kit::Language language, int timeoutMs = 5000);

// The parent's first child of the type once it shows and `ready` holds, waiting up to the time out; what
// was last found otherwise (none, or one not shown yet).
template <class T> T *shownChild(QWidget &parent, std::function<bool(T *)> ready = {}, int timeoutMs = 3000) {
    T *found = nullptr;
    testing_support::spinUntil(
        [&] {
            found = parent.findChild<T *>();
            return found && found->isVisible() && (!ready || ready(found));
        },
        timeoutMs);
    return found;
}

} // namespace ui_testing

#define UI_BOTH_LANGUAGES(fixture)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Languages, fixture, ::testing::Values(kit::Language::ar, kit::Language::en),    \
                             ::ui_testing::languageName)

// The failure messages of the comparisons nearly every widget test makes, compiled once (UiSupport.cpp)
// instead of in every unit.
#define UI_TESTING_COMPARISONS(how)                                                                          \
    namespace testing {                                                                                      \
    namespace internal {                                                                                     \
    how AssertionResult CmpHelperEQFailure(const char *, const char *, const QString &, const QString &);    \
    how AssertionResult CmpHelperEQFailure(const char *, const char *, const std::optional<QString> &,       \
                                           const QString &);                                                 \
    how AssertionResult CmpHelperEQFailure(const char *, const char *, const long long &, const int &);      \
    how AssertionResult CmpHelperEQFailure(const char *, const char *, const long long &,                    \
                                           const long long &);                                               \
    how AssertionResult CmpHelperEQFailure(const char *, const char *, const int &, const int &);            \
    how AssertionResult CmpHelperEQFailure(const char *, const char *, const bool &, const bool &);          \
    how AssertionResult CmpHelperEQFailure(const char *, const char *, const unsigned long &,                \
                                           const unsigned long &);                                           \
    how AssertionResult CmpHelperOpFailure(const char *, const char *, const int &, const int &,             \
                                           const char *);                                                    \
    how AssertionResult CmpHelperOpFailure(const char *, const char *, const unsigned long &,                \
                                           const unsigned long &, const char *);                             \
    }                                                                                                        \
    how std::string PrintToString(const QString &);                                                          \
    how std::string PrintToString(const QList<QString> &);                                                   \
    how std::string PrintToString(const char *const &);                                                      \
    }
UI_TESTING_COMPARISONS(extern template)
