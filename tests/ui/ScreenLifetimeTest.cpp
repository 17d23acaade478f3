// A screen that goes leaves no widget behind: what it made for some kinds only (a field, a name, a total
// that another kind lays out) goes with it, though no layout ever took it.
#include "AccountingUI/frame/Makers.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/Screen.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QSet>

#include <algorithm>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class ScreenLifetimeTest : public ShellFixture {
protected:
    ScreenLifetimeTest() : ShellFixture(u"lifetime"_s) {}

    // The widgets alive once what was deleted later is gone.
    static QSet<QWidget *> widgetsAlive() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QWidgetList all = QApplication::allWidgets();
        return QSet<QWidget *>(all.begin(), all.end());
    }
};

} // namespace

TEST_P(ScreenLifetimeTest, EveryBuiltScreenTakesAllItsWidgetsWithItWhenItGoes) {
    openCompany();
    ASSERT_TRUE(app->books);
    QList<ScreenKind> kinds = screenMakers().keys() + readingMakers().keys();
    std::sort(kinds.begin(), kinds.end());
    ASSERT_FALSE(kinds.isEmpty());
    QStringList left;
    for (const ScreenKind kind : kinds) {
        // Made once first: what a kind makes once for the program (a shared popup, a cache) stays.
        delete builtScreen(app->books, kind);
        const QSet<QWidget *> before = widgetsAlive();
        delete builtScreen(app->books, kind);
        const QSet<QWidget *> stayed = widgetsAlive() - before;
        if (!stayed.isEmpty()) {
            QStringList classes;
            for (const QWidget *widget : stayed)
                classes.append(QString::fromLatin1(widget->metaObject()->className()));
            classes.sort();
            left.append(rawValue(kind) + u": "_s + classes.join(u", "_s));
        }
    }
    EXPECT_EQ(left, QStringList());
}

UI_BOTH_LANGUAGES(ScreenLifetimeTest);
