// A sheet fitted to its window: within the window as it shows, moved back within it as the window is
// resized, and left where the user drags it meanwhile.
#include "AccountingUI/framework/SheetFit.h"
#include "ui/UiSupport.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Over {
    QWidget window;
    QDialog *sheet = new QDialog(&window);

    Over() {
        showWindow(&window, {900, 560});
        auto *column = new QVBoxLayout(sheet);
        auto *words = new QLabel(u"A sheet over its window"_s);
        words->setMinimumSize(300, 200);
        column->addWidget(words);
        ui::fitToWindow(sheet);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->show();
        settleLayout(sheet);
    }
    bool within() const { return window.frameGeometry().contains(sheet->frameGeometry()); }
};

} // namespace

TEST(SheetFitTest, ASheetTheUserMovesStaysWhereItIsPut) {
    Over o;
    ASSERT_TRUE(o.within());
    // Dragged partly past the window's foot, as a user may to read what is under it.
    const QPoint put =
        o.sheet->pos() + QPoint(0, o.window.frameGeometry().bottom() - o.sheet->frameGeometry().top() - 80);
    o.sheet->move(put);
    ASSERT_FALSE(o.within());
    testing_support::spinUntil([&] { return o.sheet->pos() != put; }, 1500);
    EXPECT_EQ(o.sheet->pos(), put) << "the sheet stays where it was put";
    // The window resized: the sheet is moved back within it.
    o.window.resize(1000, 600);
    testing_support::spinUntil([&] { return o.within(); }, 2000);
    EXPECT_TRUE(o.within());
}
