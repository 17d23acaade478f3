// The stock voucher tests' fixture, shared by their two units: the stock company's voucher screen opened
// in a shown window.
#pragma once

#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/SerialsForm.h"
#include "ui/StockSupport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace stock_vouchers_testing {

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
namespace S = Components::Schemas;

using C = LineColumn;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

const std::string vouchers = stockBase + "/stock/vouchers";

class StockVouchersTest : public DocumentScreenTest<StockVoucherController> {
protected:
    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>();
    }

    void open(S::StockVoucherKind kind, std::optional<S::StockVoucherView> saved = std::nullopt,
              std::optional<kit::StockDraft> draft = std::nullopt) {
        show(new StockVoucherController(data().books, kind, std::move(saved), std::move(draft)), {1240, 640});
    }
    // Tab from the date through the header into the first cell, typing what a field needs on the way.
    void tabIntoLines(const QMap<QWidget *, QString> &typed = {}) {
        ASSERT_TRUE(focusOn(screen->dateField));
        tabIntoCell(*screen, {C::code, 0}, typed);
    }
    // Tab out of the last cell of the filled line opens the next one.
    void nextLine(int row) {
        QLineEdit *last = screen->textField(C::sale, row);
        ASSERT_TRUE(last);
        last->setFocus();
        press(Qt::Key_Tab);
        ASSERT_TRUE(reaches(*screen, C::code, row + 1));
    }
    void saveByKey() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return !screen->isEditing && !screen->isBusy; }, 5000);
        idle(*screen);
    }
};

} // namespace stock_vouchers_testing
