// The sales papers tests' fixture, shared by their two units: the shop's books, the papers' paths and
// replies, and the card steps (edit, save, a row typed into its form).
#pragma once

#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/ChoiceBar.h"
#include "AccountingUI/framework/SaleButtonsView.h"
#include "AccountingUI/sales/ButtonPageController.h"
#include "AccountingUI/sales/ExchangeController.h"
#include "AccountingUI/sales/SalesPapersController.h"
#include "AccountingUI/sales/SalesRouteController.h"
#include "core/Coding.h"
#include "ui/CardSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace sales_papers_testing {

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

inline const std::string routesPath = ReportBooks::base + "/sales-routes";
inline const std::string exchangesPath = ReportBooks::base + "/exchanges";
inline const std::string pagesPath = ReportBooks::base + "/button-pages";
// Unlike the three paths above, this one ends in a slash, so what follows is appended directly;
// the routes path needs its own "/r1".
inline const std::string papersPath = ReportBooks::base + "/sales-papers/";

// Customers: Cash, an account the chart no longer has, Arab Bank, then Cash again.
inline const char *savedRoute =
    R"({"id":"r1","version":3,"salesmanId":"a21","number":4,"customerIds":["a11","gone","a12","a11"]})";

// Each raw string stops in the middle of a JSON value, so the number completes it: 2 gives itemId
// "i2", code "C2" and nameEn "Item 2". The prices are the same for each button.
inline std::string buttonJson(int i) {
    const std::string n = std::to_string(i);
    return R"({"itemId":"i)" + n + R"(","code":"C)" + n + R"(","name":"صنف )" + n + R"(","nameEn":"Item )" +
           n + R"(","salePrice":"1.5","wholesalePrice":"1.25"})";
}

// Buttons are numbered from 1, and a count of 0 gives a valid page with an empty list.
inline std::string pageJson(int buttons) {
    std::string list;
    for (int i = 1; i <= buttons; ++i) {
        // The comma goes before each button but the first, since JSON takes no trailing comma.
        if (i > 1)
            list += ',';
        list += buttonJson(i);
    }
    return R"({"id":"p1","version":2,"name":"Drinks","buttons":[)" + list + "]}";
}

// The %1 is a placeholder for the link's type in the form QString::arg fills. The second row has
// no link, and holds a day without a year and an amount that is no number. The totals keep blank
// cells so that 25 falls under the fourth column.
inline const char *papersTable =
    R"({"title":"T","columns":[{"title":"No","kind":"code","width":5},{"title":"Name","kind":"text",)"
    R"("width":30},{"title":"Day","kind":"date","width":10},{"title":"Total","kind":"amount","width":5}],)"
    R"("rows":[{"cells":["1","Sami","2026-03-05","25"],"isStrong":true,"link":{"type":"%1","id":"x1"}},)"
    R"({"cells":["2","Rana","05-03","abc"],"isStrong":false}],"totals":["","","","25"]})";

inline QString named(const char *arabic, const char *english) {
    return kit::Texts::shared().name(QString::fromUtf8(arabic), QString::fromUtf8(english));
}

class SalesPapersTest : public BothLanguages {
protected:
    // Null until books() runs, so a test calls that first. Declared before the shell, it is
    // destroyed after it.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    void books(QList<QString> permissions = {u"sales.manage"_s}) {
        data = std::make_unique<ReportBooks>(ReportBooks::plain(true, std::move(permissions)));
        data->onRequest(shopWithoutSteps);
        shell.books = data->books;
    }

    template <class Screen> Screen *show(Screen *screen, QSize size = {1120, 720}) {
        return showLoaded(shell, screen, size);
    }

    // A failed assertion here ends only this helper, not the test that called it.
    void edit(CardBase &card) {
        QTest::keyClick(&card, Qt::Key_E, Qt::ControlModifier);
        settleEvents();
        ASSERT_TRUE(card.isEditing);
    }

    // Nothing here checks the outcome: a refused save returns like a good one, and the test reads
    // the message, the saved document or the requests. A reply the save needs must be scripted
    // beforehand.
    void save(CardBase &card) {
        QTest::keyClick(&card, Qt::Key_S, Qt::ControlModifier);
        idle(card);
        testing_support::spinUntil([&] { return !card.isBusy; }, 3000);
        settleEvents();
    }

    // Opens the row form with the add button or on a row, types the values into its inputs and saves;
    // null once the form closed.
    QPointer<RowForm> fillRow(CardBase &card, RowsEditor &editor, const QMap<int, QString> &values,
                              int row = -1) {
        if (row < 0)
            QTest::mouseClick(editor.add, Qt::LeftButton);
        else
            doubleClickRow(editor.grid, row);
        QPointer<RowForm> form = openSheet<RowForm>(card);
        if (!form)
            return nullptr;
        // The keys are the form's input positions, taken in ascending order, so an item's code at
        // 0 is typed before its quantity at 2. A position without an input is skipped.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (QLineEdit *input = form->input(it.key()))
                retype(input, it.value());
        // A refused row leaves the form open, so the caller gets it back to read its error and
        // cancel it.
        confirm(form);
        return form;
    }
};

} // namespace sales_papers_testing
