// The name beside an account field says which account its text names: a customer chosen, then another code
// typed over his, the name gives way until the text names him again, on a sale's header and a receipt's.
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/HeldShell.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

ui::AccountField *saleCustomer(LockedShell &shell) {
    return openNewSale(shell)->partyField;
}

ui::AccountField *receiptParty(LockedShell &shell) {
    auto *voucher = new ui::VoucherController(shell.company.data.books, S::VoucherKind::receipt);
    shell.push(voucher);
    spinUntil([&] { return voucher->isEditing && !voucher->isBusy; }, 5000);
    return voucher->partyField;
}

const struct Field {
    const char *name;
    ui::AccountField *(*open)(LockedShell &);
} fields[] = {{"saleCustomer", saleCustomer}, {"receiptParty", receiptParty}};

class NameBesideTest : public BothLanguages {};
UI_BOTH_LANGUAGES(NameBesideTest);

} // namespace

TEST_P(NameBesideTest, TheNameBesideAnAccountFieldGoesWhileAnotherCodeIsTyped) {
    for (const Field &each : fields) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        QPointer<ui::AccountField> field = each.open(shell);
        ASSERT_TRUE(field);
        const QString name = kit::Texts::shared().name(u"شركة الأمل"_s, u"Amal Co"_s);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, u"3.1"_s);
        QTest::keyClick(field, Qt::Key_Tab);
        // Chosen, and the customer's record read: what is typed after it is given once it came.
        spinUntil(
            [&] {
                return field->account().has_value() && ui::screenOf(field) &&
                       !ui::InputGate::keeps(*ui::screenOf(field));
            },
            5000);
        ASSERT_TRUE(field->account());
        EXPECT_EQ(field->nameLabel->text(), name) << "the customer chosen";

        // Back in the field: its code typed over with another.
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, u"3.2"_s);
        EXPECT_NE(field->nameLabel->text(), name) << "no name beside a code that is not his";
        EXPECT_EQ(field->nameLabel->text(), field->hint);
        saveScreenshot(field->window(), u"name-beside-another-code-"_s + QString::fromLatin1(each.name));
        // Typed back to his code, his name comes back.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, u"1"_s);
        EXPECT_EQ(field->nameLabel->text(), name) << "the text names him again";
    }
}
