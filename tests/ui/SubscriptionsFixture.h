// The riding school tests' fixture, shared by their two units: a saved subscription and daily sheet, and
// books with the school's replies.
#pragma once

#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/subscriptions/AgreementController.h"
#include "AccountingUI/subscriptions/CoursesController.h"
#include "AccountingUI/subscriptions/DailySheetController.h"
#include "AccountingUI/subscriptions/Riding.h"
#include "AccountingUI/subscriptions/SubscriptionController.h"
#include "AccountingUI/subscriptions/SubscriptionReportController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "core/Coding.h"
#include "ui/CardSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace riding_testing {

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

// A const at namespace scope is private to each unit that includes the header, so these need no
// inline. The replies below are pointers that are not const themselves, so they do.
const std::string subscriptions = ReportBooks::base + "/subscriptions";
const std::string sheets = ReportBooks::base + "/daily-sheets";
const std::string agreements = ReportBooks::base + "/agreements";
const std::string courses = ReportBooks::base + "/courses";

// The amounts agree: 100 less 30 paid leaves 70. Only the second session has notes.
inline const char *savedSubscription =
    R"({"id":"s1","number":7,"version":3,"accountId":"a11","date":"2026-01-10","age":12,"weight":"40",)"
    R"("phone":"0790000000","price":"100","paid":"30","left":"70","level":"advanced","notes":"calm",)"
    R"("sessions":[{"date":"2024-05-10"},{"date":"2024-05-12","notes":"jumping"}],"isFinished":true})";

// The first ride is complete. The second has an account id "gone" and no hour or arena, and the
// third has only an account and an hour.
inline const char *savedSheet =
    R"({"id":"d1","number":4,"version":2,"date":"2026-01-10","rides":[)"
    R"({"accountId":"a11","horse":"Storm","coachId":"a12","hour":"9:00","arena":"North"},)"
    R"({"accountId":"gone","horse":"Blaze","coachId":"a12"},)"
    R"({"accountId":"a21","hour":"11:00"}]})";

// An empty result can mean an empty field, a field without a line edit, or no field with this
// label.
inline QString shownIn(CardBase &card, const QString &label) {
    CardField *field = fieldOf(card, label);
    return field && field->lineEdit() ? field->lineEdit()->text() : QString();
}

// Retypes the field's text and leaves the field with Tab.
inline void retypeInto(CardBase &card, const QString &label, const QString &text) {
    CardField *field = fieldOf(card, label);
    // A fatal check ends only this helper; the calling test goes on.
    ASSERT_TRUE(field) << label.toStdString();
    retype(field->lineEdit(), text);
    // Leaving the field lets it act on the finished text, and the events that follow are run
    // before the caller looks at the card.
    QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
    settleEvents();
}

// Hidden forms can still be children of the screen, so only visible ones count; if several are
// visible, the last one found is returned. The result is null when none appears in time, so
// callers must check it.
inline RowForm *shownForm(QWidget &screen) {
    RowForm *found = nullptr;
    testing_support::spinUntil(
        [&] {
            for (RowForm *form : screen.findChildren<RowForm *>())
                if (form->isVisible())
                    found = form;
            return found != nullptr;
        },
        3000);
    return found;
}

class RidingTest : public BothLanguages {
protected:
    // Declared before the shell, so the shell is destroyed first.
    std::unique_ptr<ReportBooks> data;
    InvoiceKeepingShell shell;

    // Call this before building a screen, since it creates the books. Each call replaces the
    // earlier ones together with their scripted replies.
    void books(QList<QString> permissions, std::string branches = {},
               std::optional<bool> cash = std::nullopt) {
        ReportBooks::Setup setup = ReportBooks::plain(true, std::move(permissions));
        setup.branches = std::move(branches);
        setup.cashByDefault = cash;
        data = std::make_unique<ReportBooks>(setup);
        // By default, stepping through subscriptions, daily sheets or agreements finds no other
        // document. Courses get no such reply here.
        data->reply("GET " + subscriptions + "/step", ScriptedReply::error(404, "notFound"));
        data->reply("GET " + sheets + "/step", ScriptedReply::error(404, "notFound"));
        data->reply("GET " + agreements + "/step", ScriptedReply::error(404, "notFound"));
        // Set on each call, so that the shell follows the books just made.
        shell.books = data->books;
    }

    // Gives the screen back under its own type, so a test can create and show it in one
    // expression.
    template <class Screen> Screen *show(Screen *screen, QSize size = {1100, 680}) {
        return showLoaded(shell, screen, size);
    }
};

const QList<QString> manager = {u"subscriptions.manage"_s, u"treasury.vouchers"_s, u"sales.manage"_s};

} // namespace riding_testing
