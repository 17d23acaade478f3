/*
 * Tests of the interface helpers for layout direction, date entry, tones and appearances, Qt's own
 * texts, and the prompts. The widget tests build a small window, change the language or
 * appearance, let the events settle and then read back alignments, palettes or grabbed pixels. The
 * prompt tests start a question, keep the handle, find the alert with openAlert, drive it with
 * keys and clicks, and read the result once it has been answered. Language and appearance are
 * shared by the whole process, so a test that switches them affects those that run after it.
 */
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Prompts.h"
#include "ui/Contrast.h"
#include "ui/UiSupport.h"

#include "AccountingKit/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The alert a prompt opened on the window, once it is shown.
Alert *openAlert(QWidget &window) {
    // The lookup is repeated on each pass, so an alert created a little later is still found.
    // Being visible is part of the condition because the callers send it keys and clicks at once.
    // If no alert appears in time the result is null, which the callers catch with ASSERT_TRUE
    // before using it.
    Alert *alert = nullptr;
    testing_support::spinUntil(
        [&] {
            alert = window.findChild<Alert *>();
            return alert && alert->isVisible();
        },
        3000);
    return alert;
}

// The parent for fields and prompts, already shown when the test body begins. It lives on the
// test's stack, and widgets still parented to it are deleted with it.
struct Window {
    QWidget widget;
    Window() { showWindow(&widget, {700, 500}); }
};

} // namespace

TEST(LayoutTest, MirroringSkipsComboBoxesAndSetsNaturalFieldsOnce) {
    ui::useLanguage(kit::Language::ar);
    QWidget root;
    auto *layout = new QVBoxLayout(&root);
    auto *field = new QLineEdit;
    auto *centred = new QLineEdit;
    // An alignment chosen on purpose, which the pass over the window must leave alone.
    centred->setAlignment(Qt::AlignCenter);
    auto *combo = new QComboBox;
    combo->setEditable(true);
    combo->setLayoutDirection(Qt::LeftToRight);
    auto *amount = new QLineEdit;
    keepLeftToRight(amount);
    auto *label = new QLabel(u"sam@example.com"_s);
    for (QWidget *w :
         {static_cast<QWidget *>(field), static_cast<QWidget *>(centred), static_cast<QWidget *>(combo),
          static_cast<QWidget *>(amount), static_cast<QWidget *>(label)})
        layout->addWidget(w);
    applyLayoutDirection(&root);
    EXPECT_EQ(root.layoutDirection(), Qt::RightToLeft);
    // The mask drops the vertical bits but keeps AlignAbsolute. Without that flag Qt swaps left
    // and right in a right-to-left widget, so a plain AlignRight would show at the left.
    EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(centred->alignment(), Qt::AlignCenter);
    EXPECT_EQ(combo->layoutDirection(), Qt::LeftToRight);
    // The combo box keeps its own direction, yet the line edit inside it is aligned like any other
    // text field.
    EXPECT_EQ(combo->lineEdit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(amount->layoutDirection(), Qt::LeftToRight);
    // A label is placed by its text's own script unless told: a Latin one would sit at the left.
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);

    // The second pass runs over widgets the first has already changed: the root's direction turns
    // back, while an alignment set earlier stays.
    ui::useLanguage(kit::Language::en);
    applyLayoutDirection(&root);
    EXPECT_EQ(root.layoutDirection(), Qt::LeftToRight);
    // No longer natural: it stays right-aligned.
    EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    ui::useLanguage(kit::Language::ar);
}

TEST(LayoutTest, TheDayFieldMasksWhatIsTyped) {
    Window w;
    auto *field = new DateField(std::nullopt, &w.widget);
    field->show();
    field->setFocus();
    EXPECT_EQ(field->text(), u"__/__/____"_s);
    // With the whole mask selected, the first digit replaces it and the rest falls back to blanks:
    // "0" gives "0_/__/____" with the caret at 1.
    field->selectAll();
    QTest::keyClicks(field, u"0"_s);
    EXPECT_EQ(field->text(), u"0_/__/____"_s);
    EXPECT_EQ(field->cursorPosition(), 1);
    // Arabic-Indic digits type the same day.
    typeText(field, u"٥٠٣٢٠٢٤"_s);
    // Seven more digits follow the 0 already there. The caret steps over both slashes, so it ends
    // at 8 digits + 2 slashes = 10.
    EXPECT_EQ(field->text(), u"05/03/2024"_s);
    EXPECT_EQ(field->cursorPosition(), 10);
    EXPECT_EQ(field->day(), kit::Day::fromIso(u"2024-03-05"));
    // Deleting turns the last digit back into a blank instead of shortening the text, and a mask
    // with a blank left in it has no day.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), u"05/03/202_"_s);
    EXPECT_EQ(field->day(), std::nullopt);
    EXPECT_EQ(DateField(kit::Day::fromIso(u"2024-12-31")).text(), u"31/12/2024"_s);
}

TEST(LayoutTest, TonedTextsAndFollowedSheetsTakeEachAppearanceTheUserSwitchesTo) {
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *cleared = new QLabel(u"0.000"_s); // a figure that was wrong, then right again
    auto *wrong = new QLabel(u"1.000"_s);
    auto *right = new QLabel(u"Balanced"_s);
    auto *link = new QPushButton(u"1.1  Cash"_s);
    for (QWidget *widget : {static_cast<QWidget *>(cleared), static_cast<QWidget *>(wrong),
                            static_cast<QWidget *>(right), static_cast<QWidget *>(link)})
        column->addWidget(widget);
    setTone(cleared, Tone::warning);
    // A plain tone must leave no colour behind. One fixed here would no longer match the
    // application's palette after a switch, which the loop below would show.
    setTone(cleared, Tone::plain);
    setTone(wrong, Tone::warning);
    setTone(right, Tone::good);
    // The sheet takes its colour from the palette's link role, so the button's text must equal the
    // link colour of whichever appearance is current.
    followAppearance(link, [link] { link->setStyleSheet(u"text-align: left; color: palette(link);"_s); });
    showWindow(&window, QSize(240, 120));
    // Dark comes first, so the second pass tests the way back as well, and the application is left
    // in the light appearance.
    for (bool dark : {true, false}) {
        applyAppearance(dark); // what the settings window does
        settleEvents();
        const QPalette shown = QApplication::palette();
        const QColor ground = shown.color(QPalette::Window);
        EXPECT_EQ(cleared->palette().color(QPalette::WindowText), shown.color(QPalette::WindowText)) << dark;
        EXPECT_EQ(wrong->palette().color(QPalette::WindowText), warningColour()) << dark;
        EXPECT_GE(contrast(warningColour(), ground), 4.5) << dark;
        EXPECT_EQ(right->palette().color(QPalette::WindowText), goodColour()) << dark;
        EXPECT_GE(contrast(goodColour(), ground), 4.5) << dark;
        EXPECT_EQ(link->palette().color(QPalette::ButtonText), shown.color(QPalette::Link)) << dark;
    }
}

TEST(LayoutTest, UncheckedBoxesFieldBordersAndTheSelectedRowStandOutInBothAppearances) {
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *box = new QCheckBox(u"Documents need approval"_s);
    auto *field = new QLineEdit;
    auto *other = new QLineEdit(u"focus"_s);
    column->addWidget(box);
    column->addWidget(field);
    column->addWidget(other);
    showWindow(&window, QSize(300, 160));
    // Focus goes to the other field so that the border measured below is the unfocused one,
    // without a focus highlight.
    other->setFocus();
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyAppearance(dark);
        settleLayout(&window);
        const QImage picture = window.grab().toImage();
        const QColor ground = QApplication::palette().color(QPalette::Window);
        QStyleOptionButton option;
        option.initFrom(box);
        // The style gives the indicator's place within the box, while the picture covers the whole
        // window, so the rectangle is moved by the box's position.
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).translated(box->pos());
        // Components need 3:1 against what surrounds them in the dark; the light keeps Fusion's outline.
        const double least = dark ? 3.0 : 1.5;
        EXPECT_GE(strongestContrast(picture, indicator, ground), least) << "the unchecked box";
        // The top two rows of pixels across the field, where its upper border is drawn.
        const QRect border(field->pos(), QSize(field->width(), 2));
        EXPECT_GE(strongestContrast(picture, border, ground), least) << "the field's border";
        const QPalette shown = QApplication::palette();
        EXPECT_GE(contrast(shown.color(QPalette::HighlightedText), shown.color(QPalette::Highlight)), 4.5);
        // Qt uses the inactive colours when the window loses the focus, and the selected row must
        // stay readable then too.
        EXPECT_GE(contrast(shown.color(QPalette::Inactive, QPalette::HighlightedText),
                           shown.color(QPalette::Inactive, QPalette::Highlight)),
                  4.5);
    }
}

// Qt's own texts (the file dialog's, the standard buttons') follow the interface language, live.
TEST(LayoutTest, QtsOwnTextsFollowTheInterfaceLanguage) {
    // Looked up anew at each call, since a string kept from before would not change with the
    // language. Where no translation is found, translate returns the source text "Cancel", so
    // right-to-left text proves that an Arabic one was loaded.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ui::useLanguage(kit::Language::ar);
    const QString arabic = cancel();
    EXPECT_TRUE(arabic.isRightToLeft()) << arabic.toStdString();
    ui::useLanguage(kit::Language::en);
    EXPECT_EQ(cancel(), u"Cancel"_s);
    // Going back to Arabic shows that the translation can be loaded again after it was dropped.
    ui::useLanguage(kit::Language::ar);
    EXPECT_EQ(cancel(), arabic);
}

// The expected texts are looked up by key rather than written out, so the same test body holds in
// either language.
class PromptTest : public BothLanguages {};
UI_BOTH_LANGUAGES(PromptTest);

TEST_P(PromptTest, DestructiveConfirmationDefaultsToCancel) {
    Window w;
    // The handle must outlive the alert: the question is still open while the test drives it, and
    // the answer is read after the alert has been answered.
    auto asked =
        start(confirmDestructive(&w.widget, kit::text(u"screen.unsaved"), kit::text(u"action.discard")));
    Alert *alert = openAlert(w.widget);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->buttons()[0]->text(), kit::text(u"action.cancel"));
    EXPECT_TRUE(alert->buttons()[0]->isDefault());
    saveScreenshot(alert, u"confirm-destructive"_s);
    // Return presses the default button, here the refusal, so confirming by reflex destroys
    // nothing.
    QTest::keyClick(alert, Qt::Key_Return);
    EXPECT_FALSE(asked.result());

    auto again = start(confirmDestructive(&w.widget, u"?"_s, kit::text(u"action.delete")));
    // Looked up again, because the earlier pointer belongs to a question already answered.
    alert = openAlert(w.widget);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    EXPECT_TRUE(again.result());

    auto escaped = start(confirmDestructive(&w.widget, u"?"_s, kit::text(u"action.delete")));
    alert = openAlert(w.widget);
    ASSERT_TRUE(alert);
    QTest::keyClick(alert, Qt::Key_Escape);
    EXPECT_FALSE(escaped.result());
}

TEST_P(PromptTest, AVoidReasonMustNotBeBlankAndKeepsItsBlanks) {
    Window w;
    auto asked = start(askVoidReason(&w.widget, u"journal"_s, u"J-42"_s, kit::Day::fromIso(u"2024-06-30")));
    Alert *alert = openAlert(w.widget);
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->messageLabel()->text().contains(u"J-42"_s));
    // The confirming button names the action, as the question does.
    EXPECT_EQ(alert->buttons()[0]->text(), kit::text(u"action.voidDocument"));
    // The reason has the focus from the start. The cast gives null if some other kind of widget
    // holds it.
    auto *reason = qobject_cast<QLineEdit *>(alert->focusWidget());
    ASSERT_TRUE(reason);
    QTest::keyClicks(reason, u"  \t "_s);
    QTest::mouseClick(alert->buttons()[0], Qt::LeftButton); // blank: beeps, stays open
    EXPECT_TRUE(alert->isVisible());
    reason->clear();
    QTest::keyClicks(reason, u" wrong  amount "_s);
    auto *day = alert->findChild<DateField *>();
    ASSERT_TRUE(day && day->isVisible());
    day->selectAll();
    // Seven digits give "01/07/202_", so confirming is refused although the reason is now filled
    // in.
    QTest::keyClicks(day, u"0107202"_s); // not a whole day yet
    QTest::mouseClick(alert->buttons()[0], Qt::LeftButton);
    EXPECT_TRUE(alert->isVisible());
    // The 4 completes what was kept after the refused click, giving 01/07/2024. That differs from
    // the proposed 30 June, so the result must come from the field.
    QTest::keyClicks(day, u"4"_s);
    saveScreenshot(alert, u"void-reason"_s);
    QTest::mouseClick(alert->buttons()[0], Qt::LeftButton);
    // The outer blanks and the double blank inside come back untouched: blanks count when testing
    // for an empty reason but are not trimmed from it.
    EXPECT_EQ(asked.result(), (VoidReason{u" wrong  amount "_s, kit::Day::fromIso(u"2024-07-01")}));

    // Without a proposed day the date field still exists but stays hidden. Refusing gives no value
    // even though a reason was typed.
    auto draft = start(askVoidReason(&w.widget, u"invoice"_s, u"7"_s, std::nullopt));
    alert = openAlert(w.widget);
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->findChild<DateField *>()->isVisible());
    QTest::keyClicks(alert->focusWidget(), u"x"_s);
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(draft.result(), std::nullopt);
}

// Every question that confirms an action: its button names the action in words the refusal never uses, and
// a void question asks in the button's word.
TEST_P(PromptTest, ConfirmingButtonsShareNoWordWithTheRefusal) {
    // Lower-cased whole words without Latin or Arabic punctuation: "Void voucher 7?" becomes void,
    // voucher and 7. Without the split at the question mark, "7?" and "7" would count as different
    // words.
    const auto words = [](const QString &text) {
        const QStringList split =
            text.toLower().split(QRegularExpression(u"[\\s.،,?؟]+"_s), Qt::SkipEmptyParts);
        return QSet<QString>(split.begin(), split.end());
    };
    const QSet<QString> refusal = words(kit::text(u"action.cancel"));
    for (const char16_t *key :
         {u"action.delete", u"action.discard", u"action.voidDocument", u"action.restore", u"action.merge",
          u"action.openAll", u"action.save", u"map.1.17", u"voucher.saveAnyway"}) {
        SCOPED_TRACE(QString::fromUtf16(key).toStdString());
        EXPECT_FALSE(words(kit::text(key)).intersects(refusal)) << kit::text(key).toStdString();
    }
    // Searched for as a piece of the question's text, not as a whole word, so it is also found
    // with other letters attached to it.
    const QString voiding = kit::text(u"action.voidDocument");
    for (const char16_t *key :
         {u"journal.voidQuestion", u"voucher.voidQuestion", u"revaluation.voidQuestion"}) {
        SCOPED_TRACE(QString::fromUtf16(key).toStdString());
        const QSet<QString> asked = words(kit::text(key));
        EXPECT_FALSE(asked.intersects(refusal)) << kit::text(key).toStdString();
        // "Void voucher 7?" and "هل تريد إبطال السند": the action's word, in any of its forms.
        EXPECT_TRUE(kit::text(key).contains(voiding, Qt::CaseInsensitive)) << kit::text(key).toStdString();
    }
}

TEST_P(PromptTest, ChequePaperChoicesComeFromTheBoxes) {
    Window w;
    auto plain = start(askChequePaperOptions(&w.widget));
    Alert *alert = openAlert(w.widget);
    ASSERT_TRUE(alert);
    saveScreenshot(alert, u"cheque-paper"_s);
    QTest::mouseClick(alert->buttons()[0], Qt::LeftButton);
    // Confirming with the boxes untouched gives the default choices, which is a different answer
    // from the empty one that cancelling gives.
    EXPECT_EQ(plain.result(), ChequeChoices{});

    auto ticked = start(askChequePaperOptions(&w.widget));
    alert = openAlert(w.widget);
    ASSERT_TRUE(alert);
    const QList<QCheckBox *> boxes = alert->findChildren<QCheckBox *>();
    ASSERT_EQ(boxes.size(), 3);
    // On the box itself, at the leading end of the wide row it sits in.
    const QPoint onBox(arabic() ? boxes[1]->width() - 8 : 8, boxes[1]->height() / 2);
    // The click needs a point because a check box ignores clicks beyond its indicator and label,
    // and the middle of a wide row may lie there. In a row 300 wide, x is 8 in English and 292 in
    // Arabic.
    QTest::mouseClick(boxes[1], Qt::LeftButton, {}, onBox); // the date box
    QTest::mouseClick(alert->buttons()[0], Qt::LeftButton);
    // The second box sets the first member: the boxes do not stand in the order of the fields in
    // ChequeChoices.
    EXPECT_EQ(ticked.result(), (ChequeChoices{true, false, false}));

    auto cancelled = start(askChequePaperOptions(&w.widget));
    alert = openAlert(w.widget);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(cancelled.result(), std::nullopt);
}
