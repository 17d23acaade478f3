// A click kept on a field's text, and a switch given while a switch's copy still opens, through real keys and
// clicks against the loopback server, on the screens of the quick hands' kinds: the caret goes on the copy
// where the click puts it on the field as the user saw it, and the keys after a second switch meet the copy
// laid out as the user sees it.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "ui/HeldShell.h"
#include "ui/QuickKinds.h"
#include "ui/ShellTestSupport.h"

#include <QLineEdit>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::spinUntil;

namespace {

class CaretThroughASwitchTest : public BothLanguages {};
UI_BOTH_LANGUAGES(CaretThroughASwitchTest);

} // namespace

namespace {

// A point on the field's text, `characters` of it in from its visual start; its middle where none.
QPoint onTheText(const QLineEdit &field, int characters) {
    if (characters == 0)
        return field.rect().center();
    const QRect inside = field.contentsRect().marginsRemoved(field.textMargins()).adjusted(2, 0, -2, 0);
    const int whole = field.fontMetrics().horizontalAdvance(field.text());
    const bool right = QStyle::visualAlignment(field.layoutDirection(), field.alignment()) & Qt::AlignRight;
    const int start = right ? inside.right() - whole : inside.left();
    return {start + field.fontMetrics().horizontalAdvance(field.text().left(characters)),
            inside.center().y()};
}

// A shell over the company of a quick hands' kind, answered as its harness answers it, the kind's screen
// open in a tab of its own; the answers are held from `held.hold()` on. `before` is the language it began in.
struct KindOpened {
    explicit KindOpened(const quick_hands::Kind &kind)
        : before(kit::Texts::shared().language()), shell(quick_hands::companyOf(kind)),
          held(shell.company.data.server,
               [](const RecordedRequest &request) { return request.path.rfind(ReportBooks::base, 0) == 0; }) {
        shell.company.answer(
            [&kind](const RecordedRequest &request) { return quick_hands::answerOf(request, kind, {}); });
        shell.app->newOwnTab();
        screen = kind.open(shell);
    }
    kit::Language before;
    LockedShell shell;
    testing_support::AllHeld held;
    QPointer<ui::ScreenController> screen;
};

} // namespace

// A click on a saved cheque return's notes kept while the cheques its Edit reads are on their way, a key
// after it, then the language: the copy lays the text out the other way, and the click puts the caret where
// it puts it on the notes clicked, as for the user who waits for each answer and switches last; the
// mirrored point would put it at the text's other end. Clicked past the text's end and within it.
TEST_P(CaretThroughASwitchTest, AClickKeptOnAFieldsTextPutsTheCaretThereOnTheCopy) {
    const quick_hands::Kind &kind = *quick_hands::kindNamed(u"chequeReturn"_s);
    const auto typed = [&](bool quickly, int characters) {
        KindOpened opened(kind);
        auto &[before, shell, held, screen] = opened;
        EXPECT_TRUE(screen);
        if (!screen)
            return QString();
        pressKey(shell, Qt::Key_BracketLeft, Qt::ControlModifier);
        idle(*screen);
        QLineEdit *notes = static_cast<ui::ChequeOperationController *>(screen.data())->notesField;
        EXPECT_EQ(notes->text(), u"first"_s) << "the saved operation's notes";
        if (quickly)
            held.hold();
        pressKey(shell, Qt::Key_E, Qt::ControlModifier);
        if (!quickly)
            idle(*screen);
        QWidget *top = notes->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          notes->mapTo(top, onTheText(*notes, characters)));
        typeKeysOnMain(shell, u"X"_s);
        if (quickly)
            EXPECT_TRUE(ui::InputGate::keeps(*screen)) << "the click and the key are kept";
        else
            idle(*screen);
        switchTheLanguage(shell);
        held.release();
        QPointer<ui::ScreenController> copy = copyOf(shell, screen);
        EXPECT_TRUE(copy);
        const QString text =
            copy ? static_cast<ui::ChequeOperationController *>(copy.data())->notesField->text() : QString();
        backToTheLanguage(shell, before);
        return text;
    };
    for (const int characters : {0, 2}) {
        SCOPED_TRACE(characters);
        const QString slowly = typed(false, characters);
        EXPECT_EQ(QString(slowly).remove(u'X'), u"first"_s);
        EXPECT_EQ(typed(true, characters), slowly);
    }
}

// A purchase switched, its supplier's code typed on the copy while it opens, then switched back at once:
// the second switch is made then, the copy still reading (a copy opening is an opening, which no switch
// waits for), so that the click on the supplier's field and the keys after it meet the field laid out as
// the user sees it, as for the user who waits for each copy.
TEST_P(CaretThroughASwitchTest, ASwitchGivenWhileTheCopyOpensIsMadeAtOnce) {
    const quick_hands::Kind &kind = *quick_hands::kindNamed(u"purchase"_s);
    const auto typed = [&](bool quickly) {
        KindOpened opened(kind);
        auto &[before, shell, held, screen] = opened;
        EXPECT_TRUE(screen);
        if (!screen)
            return QString();
        idle(*screen);
        if (quickly)
            held.hold();
        const auto typeTheSupplier = [&] {
            ui::ScreenController *top = shell.app->topScreen();
            if (!quickly)
                idle(*top);
            QLineEdit *party = top ? kind.party(*top) : nullptr;
            if (!party)
                return;
            QWidget *window = party->window();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              party->mapTo(window, party->rect().center()));
            typeKeysOnMain(shell, kind.partyCode);
            pressKey(shell, Qt::Key_Tab);
        };
        switchTheLanguage(shell);
        typeTheSupplier();
        const QPointer<ui::ScreenController> first = shell.app->topScreen();
        switchTheLanguage(shell);
        if (quickly) {
            EXPECT_NE(shell.app->topScreen(), first.data()) << "the copy still opening made again at once";
            EXPECT_EQ(kit::Texts::shared().language(), before);
        }
        typeTheSupplier();
        typeKeysOnMain(shell, u"8"_s);
        held.release();
        const auto settled = [&] {
            ui::ScreenController *top = shell.app->topScreen();
            return top && !top->isBusy && !ui::InputGate::keeps(*top) ? top : nullptr;
        };
        spinUntil([&] { return settled() != nullptr; }, 5000);
        ui::ScreenController *top = settled();
        QLineEdit *party = top ? kind.party(*top) : nullptr;
        const QString text = party ? party->text() : QString();
        backToTheLanguage(shell, before);
        return text;
    };
    const QString slowly = typed(false);
    EXPECT_EQ(QString(slowly).remove(kind.partyCode), u"8"_s) << "both codes and the key after them";
    EXPECT_EQ(typed(true), slowly);
}
