// The fields that suggest from a list they hold: the pick field's commit rules and the lines base driving
// it as a header field, and the item card's list field resolving names, numbers and suggestions.
#include "AccountingUI/framework/PickField.h"
#include "AccountingUI/items/ListField.h"

#include "AccountingKit/ServerError.h"
#include "ui/LinesSupport.h"
#include "ui/UiSupport.h"

#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
namespace S = Components::Schemas;

namespace {

S::StoreInfo store(const char *id, int number, const QString &ar, const QString &en) {
    S::StoreInfo info;
    info.id = QString::fromLatin1(id);
    info.number = number;
    info.nameAr = ar;
    info.nameEn = en;
    info.isActive = true;
    return info;
}

using StoreField = ui::PickField<S::StoreInfo>;

// The tests lean on how these stores overlap: 1 is the start of 12, store is part of all three
// English names, and show fits one of them.
StoreField *storeField(QWidget *parent) {
    const QList<S::StoreInfo> stores = {store("s1", 1, u"المخزن الرئيسي"_s, u"Main store"_s),
                                        store("s2", 12, u"مخزن الميناء"_s, u"Port store"_s),
                                        store("s3", 2, u"مخزن المعرض"_s, u"Showroom store"_s)};
    // The field knows nothing of stores. It is given the list, how to read an item's code, its two
    // names and the name to show, and the error for a text that fits no item. The shown name is
    // worked out at each call, in the language then in use.
    return new StoreField(
        stores, [](const S::StoreInfo &s) { return QString::number(s.number); },
        [](const S::StoreInfo &s) { return std::pair(s.nameAr, std::optional(s.nameEn)); },
        [](const S::StoreInfo &s) { return kit::Texts::shared().name(s.nameAr, s.nameEn); },
        u"stock.storeUnknown"_s, parent);
}

std::optional<QString> pickedId(const StoreField *field) {
    return field->item() ? std::optional(field->item()->id) : std::nullopt;
}

} // namespace

class PickFieldTest : public BothLanguages {};

TEST_P(PickFieldTest, CommitRules) {
    QWidget window;
    StoreField *field = storeField(&window);
    showWindow(&window, {400, 80});
    field->setFocus();
    struct Case {
        const char *name;
        QString typed;
        int moveDown = 0;              // rows moved down the suggestions before committing
        bool click = false;            // the selected row clicked instead of committed by key
        std::optional<QString> picked; // afterwards
        bool refused = false;
    };
    // One field goes through the cases in turn, so each starts from the pick the one before left:
    // 99 is refused and the pick is still s1, the store the click chose. Reordering the cases
    // changes what they must expect.
    const std::vector<Case> cases = {
        {"the exact code wins over the first row", u"12"_s, 0, false, u"s2"_s},
        {"the code already picked changes nothing", u"12"_s, 0, false, u"s2"_s},
        {"a row moved to wins whatever was typed", u"store"_s, 1, false, u"s2"_s},
        {"the first row of a partial name", u"show"_s, 0, false, u"s3"_s},
        {"a click on the first row", u"1"_s, 0, true, u"s1"_s},
        {"text naming nothing, no suggestions", u"99"_s, 0, false, u"s1"_s, true},
        {"an empty field clears the pick", u"  "_s, 0, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field->selectAll();
        typeText(field, c.typed);
        // No screen drives the field here, so the test asks for the suggestions itself.
        field->suggest();
        for (int i = 0; i < c.moveDown; ++i)
            EXPECT_TRUE(field->doCommand(Qt::Key_Down));
        bool refused = false;
        if (c.click) {
            // A click on the suggestions reports through onPick, and it is the owner that commits.
            // The test plays the owner for this case and takes the callback away afterwards.
            field->onPick = [field] { field->commit(); };
            ASSERT_TRUE(field->popup->isVisible());
            field->popup->onClick();
            field->onPick = nullptr;
        } else {
            try {
                field->commit();
            } catch (const kit::ServerError &error) {
                refused = true;
                EXPECT_EQ(error.code, u"stock.storeUnknown"_s);
            }
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(pickedId(field), c.picked);
        EXPECT_FALSE(field->popup->isVisible());
        if (c.refused)
            EXPECT_EQ(field->text(), c.typed) << "the text stays to be corrected";
        else if (c.picked)
            EXPECT_EQ(field->nameLabel->text(),
                      kit::Texts::shared().name(field->item()->nameAr, field->item()->nameEn));
        else
            EXPECT_TRUE(field->text().isEmpty() && field->nameLabel->text().isEmpty());
    }
    // Keys go to the field only while its suggestions show.
    EXPECT_FALSE(field->doCommand(Qt::Key_Down));
    EXPECT_FALSE(field->doCommand(Qt::Key_Escape));
}

namespace {

// A lines screen with a store field above its table.
class StoreLines : public InvoiceLines {
public:
    StoreField *const storeInput;
    // The base is built before the members, so this is already a widget that can be the field's
    // parent when storeField runs.
    StoreLines(std::shared_ptr<kit::CompanyBooks> books, SlowFinder *finder)
        : InvoiceLines(std::move(books), finder), storeInput(storeField(this)) {
        layout()->addWidget(storeInput);
        hook({storeInput});
    }
    // The base calls this for the header field to be committed, so fields other than the store
    // must be passed on to it. An error thrown by the store field is let through, since the base
    // is what shows it.
    void commitHeader(QWidget *field) override {
        if (field == storeInput)
            storeInput->commit();
        else
            InvoiceLines::commitHeader(field);
    }
};

} // namespace

TEST_P(PickFieldTest, TheLinesBaseDrivesAPickFieldAboveItsTable) {
    OpenBooks open;
    StoreLines screen(open.books(), new SlowFinder);
    showWindow(&screen, {900, 360});
    screen.storeInput->setFocus();
    typeText(screen.storeInput, u"store"_s);
    ASSERT_TRUE(screen.storeInput->popup->isVisible()) << "typing suggests at once";
    // All three English names contain store, and the count holds in the Arabic run too because the
    // search covers both names.
    EXPECT_EQ(screen.storeInput->popup->items().size(), 3);
    saveScreenshot(&screen, u"pick-field"_s);
    // Down moves from the first suggestion, s1, to the second, and Return commits that row
    // although the text fits all three.
    QTest::keyClick(screen.storeInput, Qt::Key_Down);
    QTest::keyClick(screen.storeInput, Qt::Key_Return);
    EXPECT_EQ(pickedId(screen.storeInput), u"s2"_s);
    // Unknown text: the base says the field's error beside it, in place of the name, and keeps the focus
    // there.
    screen.storeInput->setFocus();
    screen.storeInput->selectAll();
    typeText(screen.storeInput, u"77"_s);
    QTest::keyClick(screen.storeInput, Qt::Key_Return);
    // The expected text is made from the same error code in the language in use, so the check
    // holds in both runs.
    EXPECT_EQ(screen.storeInput->nameLabel->text(),
              kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"stock.storeUnknown"_s))));
    EXPECT_EQ(screen.message->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), screen.storeInput);
    // A click on a suggestion picks it through the base's commit.
    screen.storeInput->selectAll();
    typeText(screen.storeInput, u"show"_s);
    ASSERT_TRUE(screen.storeInput->popup->isVisible());
    QTableWidget *rows = screen.storeInput->popup->table();
    // Only the showroom store fits show, so it is row 0. Here a real mouse event goes through the
    // viewport, and the pick is waited for.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualRect(rows->model()->index(0, 1)).center());
    testing_support::spinUntil([&] { return pickedId(screen.storeInput) == std::optional(u"s3"_s); }, 2000);
    ASSERT_EQ(pickedId(screen.storeInput), std::optional(u"s3"_s));
}

UI_BOTH_LANGUAGES(PickFieldTest);

// A plain TEST, run once: these entries have a single name and not one for each language.
TEST(ListFieldTest, CommitResolvesNamesSuggestionsAndNumbers) {
    QWidget window;
    auto *field = new ui::ListField(S::ItemListKind::unit, &window);
    showWindow(&window, {300, 60});
    // Without entries only blank text commits.
    field->setText(u"Box"_s);
    // A text that cannot be resolved is reported by returning false, where the pick field throws.
    EXPECT_FALSE(field->commit());
    field->setText(u"  "_s);
    EXPECT_TRUE(field->commit());
    EXPECT_EQ(field->text(), QString());

    const auto entry = [](const char *id, S::ItemListKind kind, std::optional<QString> number, QString name) {
        return S::ItemListInfo{QString::fromLatin1(id), kind, std::move(number), std::move(name)};
    };
    // The entries collide: u1 and u3 share a name, the name of u2 is the number of u1, and g1 is
    // of another kind and is left out, so five become four.
    field->setEntries({entry("u1", S::ItemListKind::unit, u"5"_s, u"Box"_s),
                       entry("g1", S::ItemListKind::group, u"1"_s, u"Tools"_s),
                       entry("u2", S::ItemListKind::unit, u"7"_s, u"5"_s),
                       entry("u3", S::ItemListKind::unit, std::nullopt, u"Box"_s),
                       entry("u4", S::ItemListKind::unit, u"12"_s, u"Carton"_s)});
    EXPECT_EQ(field->entries().size(), 4) << "only the field's own kind";
    struct Case {
        const char *name;
        QString typed;
        bool suggest;
        std::optional<QString> chosen;
        bool taken = true;
        QString shown;
    };
    // The order counts, as the choice carries over: Crate is refused and leaves u4 from the case
    // before. For 5 the name decides, giving u2, though u1 has that number.
    const std::vector<Case> cases = {
        {"a name, blanks around it, the first of two", u" Box "_s, false, u"u1"_s, true, u"Box"_s},
        {"a name wins over a number", u"5"_s, false, u"u2"_s, true, u"5"_s},
        {"the first suggestion of a partial name", u"car"_s, true, u"u4"_s, true, u"Carton"_s},
        {"a number in Arabic-Indic digits", u"١٢"_s, false, u"u4"_s, true, u"Carton"_s},
        {"nothing known", u"Crate"_s, false, u"u4"_s, false, u"Crate"_s},
        {"blank clears", u" "_s, false, std::nullopt, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(c.typed);
        if (c.suggest) {
            field->suggest();
            ASSERT_TRUE(field->popup->isVisible());
        }
        EXPECT_EQ(field->commit(), c.taken);
        EXPECT_EQ(field->chosen() ? std::optional(field->chosen()->id) : std::nullopt, c.chosen);
        // A text that is taken gives way to the entry's name, so the typed number 12 turns into
        // Carton, while a refused one stays as typed.
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_FALSE(field->popup->isVisible());
    }
    // An id that is not among the entries leaves the field blank with nothing chosen.
    field->select(u"gone"_s);
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(field->chosen());
}
