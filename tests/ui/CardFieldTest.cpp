/*
 * Drives single card fields through load, typing and save, with a Holder playing the draft behind
 * them. A field reads the Holder's value on load and writes it on save, and a refused entry
 * surfaces as a kit::ServerError whose code is compared. The first tests set text directly and
 * look at the stored and the shown form; the two on narrow fields put the field in a real window,
 * since a cut depends on laid-out widths. The last two cover fields whose value is picked from a
 * list or resolved against a chart of accounts.
 */
#include "AccountingUI/cards/CardField.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/Layout.h"
#include "ui/FitSupport.h"
#include "ui/UiSupport.h"

#include "AccountingKit/ServerError.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

// The callbacks given to the field capture this, so a Holder must outlive the fields it makes and
// must not be moved or copied in their place. Each test declares it before its fields, which are
// then destroyed first.
struct Holder {
    std::optional<QString> value;
    int writes = 0;
    // May be called more than once on one Holder: the fields then share its value, each picking up
    // a change only when loaded again.
    FieldRef make(CardField::Kind kind) {
        return std::make_shared<CardField>(
            u"item.name"_s, std::move(kind), [this] { return value; },
            [this](std::optional<QString> v) {
                ++writes;
                value = std::move(v);
            });
    }
};

// The one name goes into both languages, so a check on a shown name holds whichever of the two the
// field picks.
S::AccountInfo account(QString id, QString code, QString name, bool group = false, bool active = true) {
    S::AccountInfo a;
    a.id = std::move(id);
    a.code = std::move(code);
    a.nameAr = name;
    a.nameEn = name;
    a.isGroup = group;
    a.isActive = active;
    return a;
}

// Sets the whole text at once rather than key by key, so Qt reports textChanged but not
// textEdited. An editable combo box takes it through setEditText; other kinds through their line
// edit.
void type(CardField &field, const QString &text) {
    if (QComboBox *box = field.comboBox(); box && box->isEditable())
        box->setEditText(text);
    else
        field.lineEdit()->setText(text);
}

} // namespace

// Every case starts from a stored "7". A refused entry must therefore leave "7" in the draft and
// the typed text in the control for the user to correct.
TEST(CardFieldTest, EachKindParsesWhatIsTypedIntoTheDraftsText) {
    using K = CardField::Kind;
    struct Case {
        K kind;
        QString typed;
        std::optional<QString> stored; // what the draft holds afterwards
        QString error;                 // or the code it is refused with
        QString shown;                 // the text the control shows afterwards
    };
    // An amount is stored plain and shown grouped to three decimals: "1,500" is stored as "1500"
    // and shown as "1,500.000". A count takes seven digits and refuses eight. A day mask left
    // blank stores no value, while one filled in halfway is refused. The fixed kind ignores what
    // is put in its control and raises no error.
    const QList<Case> cases = {
        {K::text, u"  a b \t"_s, u"a b"_s, {}, u"a b"_s},
        {K::text, u"   "_s, std::nullopt, {}, {}},
        {K::code, u" ١٢A "_s, u"12A"_s, {}, u"12A"_s},
        {K::time, u"٠٨:٣٠"_s, u"08:30"_s, {}, u"08:30"_s},
        {K::amount, u"1500.5"_s, u"1500.5"_s, {}, u"1,500.500"_s},
        {K::amount, u"1,500"_s, u"1500"_s, {}, u"1,500.000"_s},
        {K::amount, u""_s, std::nullopt, {}, {}},
        {K::amount, u"12x"_s, u"7"_s, u"client.amountInvalid"_s, u"12x"_s},
        {K::amount, u"-3"_s, u"7"_s, u"client.amountInvalid"_s, u"-3"_s},
        {K::count, u"1234567"_s, u"1234567"_s, {}, u"1234567"_s},
        {K::count, u"٣٢"_s, u"32"_s, {}, u"32"_s},
        {K::count, u"12345678"_s, u"7"_s, u"employee.numberInvalid"_s, u"12345678"_s},
        {K::count, u"-3"_s, u"7"_s, u"employee.numberInvalid"_s, u"-3"_s},
        {K::count, u"1.5"_s, u"7"_s, u"employee.numberInvalid"_s, u"1.5"_s},
        {K::day, u"01/03/2024"_s, u"2024-03-01"_s, {}, u"01/03/2024"_s},
        {K::day, u"__/__/____"_s, std::nullopt, {}, u"__/__/____"_s},
        {K::day, u"31/02/2024"_s, u"7"_s, u"client.dateInvalid"_s, u"31/02/2024"_s},
        {K::day, u"01/03/20__"_s, u"7"_s, u"client.dateInvalid"_s, u"01/03/20__"_s},
        {K::suggestOf({u"Alpha"_s, u"Beta"_s}), u" Gamma "_s, u"Gamma"_s, {}, u"Gamma"_s},
        {K::fixed, u"typed"_s, u"7"_s, {}, u"typed"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Holder holder{u"7"_s};
        FieldRef field = holder.make(c.kind);
        field->load();
        type(*field, c.typed);
        try {
            // Both outcomes are pinned: a save that passes where a code was expected fails on the
            // next line, and a throw where none was expected fails in the handler, its code
            // compared with an empty one.
            field->save();
            EXPECT_TRUE(c.error.isEmpty());
        } catch (const kit::ServerError &error) {
            EXPECT_EQ(error.code, c.error);
        }
        EXPECT_EQ(holder.value, c.stored);
        // Read after the save, because a successful save also rewrites the control into its
        // display form.
        const QString shown =
            field->comboBox() ? field->comboBox()->currentText() : field->lineEdit()->text();
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(CardFieldTest, LoadingShowsStoredValuesInTheirDisplayForm) {
    using K = CardField::Kind;
    Holder holder{u"abc"_s};
    FieldRef amount = holder.make(K::amount);
    amount->load();
    EXPECT_EQ(amount->lineEdit()->text(), u"0.000"_s); // not a number shows as zero
    // An absent value is not the same as an unreadable one: it leaves the amount empty instead of
    // showing zero.
    holder.value.reset();
    amount->load();
    EXPECT_EQ(amount->lineEdit()->text(), QString());
    // Month 13 is no date, so the field falls back to its blank mask.
    holder.value = u"2024-13-01"_s;
    FieldRef day = holder.make(K::day);
    day->load();
    EXPECT_EQ(day->lineEdit()->text(), u"__/__/____"_s);
    // Qt mirrors AlignRight in a right-to-left widget. With the direction held left to right, the
    // figures stay at the right edge on an Arabic page too.
    EXPECT_TRUE(amount->lineEdit()->alignment() & Qt::AlignRight);
    EXPECT_EQ(amount->lineEdit()->layoutDirection(), Qt::LeftToRight);
}

// A right-to-left page with a narrow field: a long number read left to right (an account number, a chassis
// number, an amount) shows its start, and an ellipsis where it is cut, never its end alone.
TEST(CardFieldTest, ANarrowValueFieldShowsTheStartOfItsNumber) {
    using K = CardField::Kind;
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft) << "the suite runs in Arabic";
    struct Case {
        K kind;
        QString stored;
    };
    const QList<Case> cases{{K::code, u"SA0380000000608010100001"_s},
                            {K::fixed, u"JH2PC40A12M000001"_s},
                            {K::amount, u"13110000"_s},
                            {K::count, u"1234567"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Holder holder{c.stored};
        FieldRef field = holder.make(c.kind);
        QWidget page;
        auto *row = new QHBoxLayout(&page);
        QLineEdit *line = field->lineEdit();
        // Equal minimum and maximum fix the width, so the layout cannot give the field room enough
        // for its whole number.
        line->setMinimumWidth(45);
        line->setMaximumWidth(45);
        auto *other = new QLineEdit;
        row->addWidget(field->control);
        row->addWidget(other);
        row->addStretch(1);
        applyLayoutDirection(&page);
        showWindow(&page, {300, 60});
        // The keys go elsewhere before the load, since a field being typed in does not show the
        // sign.
        other->setFocus();
        field->load();
        settleLayout(&page);
        EXPECT_EQ(line->cursorPosition(), 0) << "the field shows its text from the start";
        QWidget *sign = ui::figureCutSign(line);
        ASSERT_TRUE(sign);
        EXPECT_TRUE(sign->isVisible());
        EXPECT_EQ(cutFigures(&page).size(), 1);
    }
}

namespace {

class CardFieldLanguageTest : public BothLanguages {};

} // namespace

UI_BOTH_LANGUAGES(CardFieldLanguageTest);

// A card loads its fields while the page is wide; a sidebar opening then narrows it. A value cut at the
// width it has now shows its start, the sign at its cut end and its whole as the tip, whether the field
// only shows it (a chassis number) or takes typing (a long Arabic name, a customer's title behind its combo
// box, an amount), and again once typed into and left.
TEST_P(CardFieldLanguageTest, AValueCutOnceLoadedShowsItsStartItsSignAndItsTip) {
    using K = CardField::Kind;
    struct Case {
        K kind;
        QString stored;
    };
    const QList<Case> cases{{K::fixed, u"WB10J1302M6000005"_s},
                            {K::text, u"رافعة شوكية كهربائية ثلاثية الأطوار"_s},
                            {K::suggestOf({}), u"3 - محمد عبد الرحمن الشمري"_s},
                            {K::amount, u"13110000"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Holder holder{c.stored};
        FieldRef field = holder.make(c.kind);
        QWidget page;
        auto *row = new QHBoxLayout(&page);
        row->addWidget(field->makeView(), 1);
        auto *other = new QLineEdit;
        other->setFixedWidth(200);
        row->addWidget(other);
        applyLayoutDirection(&page);
        showWindow(&page, {700, 60});
        other->setFocus();
        field->load();
        settleLayout(&page);
        QLineEdit *line = field->lineEdit();
        // Kept while nothing is cut; the shortened text and the tip are later compared with it.
        const QString whole = line->text();
        ASSERT_FALSE(figureCut(line)) << "the value fits the wide page";
        // The neighbour is fixed at 200 wide, so the 400 taken off the page comes out of the
        // field's view.
        page.resize(300, 60);
        settleLayout(&page);
        ASSERT_TRUE(figureCut(line)) << "the narrowed page cuts the value";
        QWidget *sign = figureCutSign(line);
        ASSERT_TRUE(sign);
        // Looks at drawn pixels, because the line's text is the same whichever end of it is in
        // view. Run once after the narrowing and again after the field has been typed into and
        // left.
        const auto showsItsStart = [&] {
            // The first glyph whole at the edge where the text begins: drawn up to that edge of the text's
            // room, nothing in the two points between the room and the field's edge.
            const int frame = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            // With a frame of 1, the room begins three points in from the sides and two from top
            // and bottom.
            const QRect room = line->rect().adjusted(frame + 2, frame + 1, -frame - 2, -frame - 1);
            const QImage picture = line->grab().toImage();
            // The first strong letter decides, not the first character: "3 - محمد" counts as right
            // to left despite its leading digit.
            const bool fromRight = whole.isRightToLeft();
            const QRect ink = inkBounds(picture, room);
            // Three points of slack, as a glyph's ink need not start exactly at the edge of its
            // box.
            EXPECT_TRUE(fromRight ? ink.right() >= room.right() - 3 : ink.left() <= room.left() + 3)
                << "the text begins at the edge of its room";
            // QRect::right() is the last column inside, hence the + 1. For a room covering columns
            // 3 to 102, the strip is 103 and 104 on the right, or 1 and 2 on the left.
            const QRect strip(fromRight ? room.right() + 1 : room.left() - 2, room.top(), 2, room.height());
            EXPECT_TRUE(inkBounds(picture, strip).isEmpty()) << "the field shows its text from the start";
            EXPECT_TRUE(sign->isVisible());
            EXPECT_TRUE(sign->geometry().contains(room)) << "the sign shows the text over the field's own";
            // The cast is unchecked and relies on the sign being a QLabel.
            const QString shown = static_cast<QLabel *>(sign)->text();
            EXPECT_TRUE(shown.contains(QChar(0x2026)) && whole.startsWith(shown.left(3)))
                << shown.toStdString();
            EXPECT_EQ(line->toolTip(), whole);
        };
        showsItsStart();
        saveScreenshot(&page, u"card-field-cut-%1"_s.arg(int(c.kind.value)));
        // The fixed kind takes no typing, so the steps below do not apply to it.
        if (c.kind == K::fixed)
            continue;
        // The mouse reason matters: a line edit reached by Tab selects its whole text.
        field->keyWidget()->setFocus(Qt::MouseFocusReason);
        // End scrolls the text to its far end, so the last check proves that leaving the field
        // brings the start back.
        QTest::keyClick(field->keyWidget(), Qt::Key_End);
        EXPECT_FALSE(sign->isVisible()) << "typing goes on without the sign";
        EXPECT_EQ(line->toolTip(), whole) << "in focus too";
        QTest::keyClick(field->keyWidget(), Qt::Key_Tab);
        ASSERT_FALSE(field->keyWidget()->hasFocus());
        showsItsStart();
    }
}

TEST(CardFieldTest, AChoiceKeepsAStoredValueThatIsNoneOfItsEntries) {
    using K = CardField::Kind;
    const QList<CardField::Entry> entries = {{u"cash"_s, u"Cash"_s}, {u"bank"_s, u"Bank"_s}};
    Holder holder{u"cheque"_s};
    FieldRef field = holder.make(K::choiceOf(entries));
    field->load();
    field->save();
    EXPECT_EQ(holder.value, u"cheque"_s); // not "cash"
    field->comboBox()->setCurrentIndex(1);
    field->save();
    EXPECT_EQ(holder.value, u"bank"_s);
    // No value shows, and saves, the first entry; an empty list writes nothing.
    holder.value.reset();
    field->load();
    EXPECT_EQ(field->comboBox()->currentIndex(), 0);
    field->save();
    EXPECT_EQ(holder.value, u"cash"_s);
    Holder none{u"x"_s};
    FieldRef empty = none.make(K::choiceOf({}));
    empty->load();
    empty->save();
    // Counting writes tells "nothing written" from "the same value written back", which comparing
    // the value could not.
    EXPECT_EQ(none.writes, 0);
}

TEST(CardFieldTest, AnAccountFieldResolvesItsCodeOrTheChosenSuggestion) {
    // Every code begins with "1", so typing "1" matches the whole chart by prefix, and only the
    // group and inactive flags can narrow the suggestions to Cash and Bank.
    const QList<S::AccountInfo> chart = {
        account(u"g"_s, u"1"_s, u"Assets"_s, true), account(u"c"_s, u"11"_s, u"Cash"_s),
        account(u"b"_s, u"12"_s, u"Bank"_s), account(u"old"_s, u"13"_s, u"Old"_s, false, false)};
    Holder holder;
    FieldRef field = holder.make(CardField::Kind::accountOf(chart));
    QWidget window;
    QWidget *view = field->makeView();
    view->setParent(&window);
    showWindow(&window, {400, 80});
    AccountField *line = field->accountField();
    // The cases share one field and Holder, so their order counts: the first stores "b", the empty
    // text clears it, and the two refusals must leave it cleared. An unknown code and a group's
    // code are refused with different errors.
    for (const auto &[typed, stored, error] : QList<std::tuple<QString, std::optional<QString>, QString>>{
             {u"12"_s, u"b"_s, {}},
             {u""_s, std::nullopt, {}},
             {u"99"_s, std::nullopt, u"account.unknown"_s},
             {u"1"_s, std::nullopt, u"client.chooseSubAccount"_s}}) {
        line->setText(typed);
        try {
            field->save();
            EXPECT_TRUE(error.isEmpty()) << typed.toStdString();
        } catch (const kit::ServerError &e) {
            EXPECT_EQ(e.code, error);
        }
        EXPECT_EQ(holder.value, stored) << typed.toStdString();
    }
    holder.value = u"c"_s;
    field->load();
    EXPECT_EQ(line->text(), u"11"_s);
    EXPECT_EQ(line->nameLabel->text(), u"Cash"_s);

    // Suggestions leave out groups and inactive accounts; the selected one wins over the text.
    line->setText(u"1"_s);
    line->suggest();
    ASSERT_TRUE(line->popup->isVisible());
    EXPECT_EQ(line->popup->items().size(), 2);
    // Down lands on Bank, the second suggestion. The text "1" by itself names the group and was
    // refused above, so "b" being stored can only come from the selection.
    line->doCommand(Qt::Key_Down);
    field->save();
    EXPECT_EQ(holder.value, u"b"_s);
    EXPECT_FALSE(line->popup->isVisible());
}
