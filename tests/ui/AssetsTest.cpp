// The fixed-asset card and the asset register over the loopback server: the card's fields, sale, stepping,
// saving, deleting and rebuilding; the register's rows, totals and criteria, the depreciation entry and
// the asset opened from a row.
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/assets/AssetReportController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "ui/AnswerSupport.h"
#include "ui/PopupSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

const std::string assets = ReportBooks::base + "/assets";

// The figures agree with one another: 12000 over 5 years is 2400 a year and 200 a month, and 4800
// accumulated leaves 7200 net. An empty sold day leaves the soldOn key out altogether, which is
// how a held asset is told from a sold one.
std::string assetJson(const std::string &id, int number, const std::string &code,
                      const std::string &sold = {}) {
    return R"({"id":")" + id + R"(","number":)" + std::to_string(number) +
           R"(,"version":3,"card":{"code":")" + code +
           R"(","name":"Delivery van","purchaseDate":"2024-01-15","cost":"12000","lifeYears":5,)" +
           R"("assetType":"Vehicle","assetAccountId":"a11")" +
           (sold.empty() ? "" : R"(,"soldOn":")" + sold + '"') +
           R"(},"yearly":"2400","monthly":"200","accumulated":"4800","net":"7200"})";
}

// Stands beside the helper of the same name that takes a QString. A plain literal such as
// "client.dateInvalid" matches this one exactly, so the calls below need no string suffix. The
// text is looked up at the call, so it is in the language the test is running in.
QString errorText(const char *code, kit::Texts::Args args = {}) {
    return kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code), std::move(args)));
}

// Counts over everything the current server has recorded, so a test that opens a second screen
// starts from none again. The path must match in full: a DELETE of "/assets/s1" is not counted
// under "/assets", and a query plays no part.
int count(const ReportBooks &data, const std::string &method, const std::string &path) {
    int found = 0;
    for (const RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path == path)
            ++found;
    return found;
}

// Types a new asset's code and name and a purchase day of 1 March 2024, each left with Tab.
void typeNewAsset(AssetController &card, const QString &code, const QString &name) {
    retype(card.codeField, code);
    QTest::keyClick(card.codeField, Qt::Key_Tab);
    typeText(card.nameField, name);
    QTest::keyClick(card.nameField, Qt::Key_Tab);
    // The focus is put here by hand, so the helper does not depend on which control follows the
    // name. The day is typed day first, without separators: 01032024 is stored as 2024-03-01.
    card.boughtField->setFocus();
    typeText(card.boughtField, u"01032024"_s);
    QTest::keyClick(card.boughtField, Qt::Key_Tab);
}

// Opens the card against a scripted server of its own. The shell is declared after the data and so
// is destroyed before it, while the books its screens were made with still exist. Each call of
// open replaces the data, so the earlier server's requests and replies are gone and pointers into
// them must not be kept.
class AssetCardTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // The card asks for an asset by a step request as soon as it is shown, so the reply has to be
    // scripted before the screen is made. With no asset given the answer is a 404, which the card
    // takes as "no asset yet"; whether it then starts a new one depends on the permissions passed.
    AssetController *open(QList<QString> permissions, std::optional<std::string> last) {
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        data->reply("GET " + assets + "/step",
                    last ? ScriptedReply::json(200, *last) : ScriptedReply::error(404, "notFound"));
        auto *screen = new AssetController(data->books, std::nullopt);
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1000, 560});
        // Waiting for the busy flag alone would end at once, before the first request has gone
        // out, so a recorded request is required as well.
        testing_support::spinUntil([&] { return !data->server.requests().empty() && !screen->isBusy; }, 3000);
        idle(*screen);
        return screen;
    }

    // The card's fresh copy, as a language switch makes it, shown in a window of its own.
    AssetController *rebuilt(AssetController &card) {
        // The cast is unchecked: it holds because a card's fresh copy is a card too. The copy is
        // pushed on the same shell, and the original stays alive beside it, so a test can compare
        // the two or go back to the first.
        auto *copy = static_cast<AssetController *>(card.freshCopy());
        shell.push(copy);
        showWindow(copy, {1000, 560});
        settleEvents();
        return copy;
    }
};

} // namespace

TEST_P(AssetCardTest, ANewAssetShowsEmptyAndReadsItsLifeAsWholeYears) {
    AssetController *card = open({u"assets.manage"_s, u"assets.view"_s}, std::nullopt);
    EXPECT_TRUE(card->isEditing) << "no asset yet and the right to make one: a new asset";
    EXPECT_EQ(card->placeLabel->text(), kit::text(u"journal.status.new"_s));
    EXPECT_TRUE(card->exists->isChecked());
    EXPECT_FALSE(card->soldField->isEnabled());
    EXPECT_EQ(card->costField->text(), u"0.000"_s);
    // The calculated figures come from the server, so a new asset has none and they stay blank,
    // while the cost, which the user types, starts at a formatted zero.
    for (QLineEdit *figure : {card->yearly, card->value, card->monthly, card->accumulated, card->net})
        EXPECT_TRUE(figure->text().isEmpty());
    EXPECT_TRUE(card->codeField->hasFocus());
    saveScreenshot(card, u"asset-new"_s);

    // An empty stored value means two things, told apart by the refused flag: refused, the value
    // is not looked at, as the card must keep what it had; not refused, the field was left blank
    // and the asset has no life set.
    struct Case {
        QString typed;
        std::optional<qint32> stored;
        bool refused;
    };
    // 0 and 99 are the ends of the accepted range, with 100 and -1 just outside it. A fraction and
    // a letter are refused, an Arabic-Indic seven is read as 7, and blanks alone count as nothing
    // typed.
    const QList<Case> cases = {{u"0"_s, 0, false},   {u"99"_s, 99, false}, {u"100"_s, {}, true},
                               {u"-1"_s, {}, true},  {u"1.5"_s, {}, true}, {u"٧"_s, 7, false},
                               {u"  "_s, {}, false}, {u"x"_s, {}, true}};
    for (const Case &c : cases) {
        // 42 is in none of the cases, so it shows what the entry did: still 42 after a refusal
        // means the card was left alone, and after an accepted entry it must have been replaced,
        // by nothing at all for the blank one.
        card->card.lifeYears = 42;
        retype(card->lifeField, c.typed);
        QTest::keyClick(card->lifeField, Qt::Key_Tab);
        settleEvents();
        if (c.refused) {
            EXPECT_EQ(card->message->text(), errorText("asset.lifeInvalid", {{u"max"_s, u"99"_s}}))
                << c.typed.toStdString();
            EXPECT_TRUE(card->lifeField->hasFocus()) << "the focus stays on " << c.typed.toStdString();
            EXPECT_EQ(card->card.lifeYears, 42) << c.typed.toStdString();
        } else {
            EXPECT_EQ(card->card.lifeYears, c.stored) << c.typed.toStdString();
            // An accepted entry lets Tab go on to the next control, so the focus tells a refusal
            // from an acceptance apart from the message line, which this branch does not look at.
            EXPECT_TRUE(card->assetAccount->hasFocus()) << c.typed.toStdString();
        }
    }
    // Arabic-Indic digits in the code become Latin ones; the name keeps what was typed.
    retype(card->codeField, u"أ-١٢"_s);
    // Return leaves the field as Tab does, and leaving is what stores the converted code.
    QTest::keyClick(card->codeField, Qt::Key_Return);
    EXPECT_EQ(card->card.code, u"أ-12"_s);
    EXPECT_TRUE(card->nameField->hasFocus());
    // Shift-Tab in the code field keeps the focus there.
    card->codeField->setFocus();
    QTest::keyClick(card->codeField, Qt::Key_Backtab);
    EXPECT_TRUE(card->codeField->hasFocus());
}

// The asset's account typed and not left, when the focus is put away with nothing taking it (as a tab switch
// and the lock do) and comes back: a code no account has stays as typed, not given up for the card's, and a
// suggestion only highlighted is not taken but shown again, for Tab to take.
TEST_P(AssetCardTest, AnAccountTypedAndNotLeftStaysAsTypedWhileTheFocusIsAway) {
    AssetController *card = open({u"assets.manage"_s, u"assets.view"_s}, std::nullopt);
    ASSERT_TRUE(card->isEditing);
    AccountField *field = card->assetAccount;
    // The first code matches no account, so the list offers nothing; the second is the start of
    // existing codes, so one is highlighted. The order matters: the Tab after the loop needs the
    // suggestion left by the second.
    for (const QString &typed : {u"9.9.9"_s, u"1."_s}) {
        SCOPED_TRACE(typed.toStdString());
        const bool suggests = typed == u"1."_s;
        field->setFocus();
        field->selectAll();
        typeText(field, typed);
        ASSERT_EQ(selectedChoice(*field->popup).has_value(), suggests);
        // Takes the focus away without giving it to another control. That differs from Tab, which
        // counts as leaving the field and would take the highlighted account.
        field->clearFocus();
        settleEvents();
        EXPECT_EQ(field->text(), typed) << "as typed";
        EXPECT_FALSE(card->card.assetAccountId) << "nothing chosen for the user";
        field->setFocus();
        settleEvents();
        EXPECT_EQ(field->text(), typed);
        // Coming back has to restore the list as well as the text. If the suggestion were not
        // highlighted again, the Tab below would have nothing to take.
        EXPECT_EQ(selectedChoice(*field->popup).has_value(), suggests) << "the suggestions it showed";
    }
    QTest::keyClick(field, Qt::Key_Tab);
    settleEvents();
    EXPECT_TRUE(card->card.assetAccountId) << "the highlighted one, taken by Tab";
}

TEST_P(AssetCardTest, TheSaleNeedsItsDayAndASavedAssetShowsItsNumberAndFigures) {
    AssetController *card = open({u"assets.manage"_s}, std::nullopt);
    typeNewAsset(*card, u"A-9"_s, u"Forklift"_s);
    retype(card->costField, u"5,000"_s);
    QTest::keyClick(card->costField, Qt::Key_Tab);
    // The grouping comma is only for display; the card keeps the bare number, as it is sent to the
    // server.
    EXPECT_EQ(card->card.cost, u"5000"_s);
    EXPECT_EQ(card->card.purchaseDate, u"2024-03-01"_s);

    QTest::mouseClick(card->sold, Qt::LeftButton);
    settleEvents();
    EXPECT_TRUE(card->soldField->isEnabled());
    EXPECT_TRUE(card->soldField->hasFocus()) << "choosing sold moves to the day of sale";
    // The day of sale joins the controls open to editing only once "sold" is chosen, and it stands
    // last among them.
    EXPECT_EQ(card->editableControls().last(), card->soldField);
    // The day of sale is still empty here. The save must stop in the card itself, so no reply for
    // a POST has been scripted yet and the count below must stay at nothing.
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    settleEvents();
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("client.dateInvalid"));
    EXPECT_EQ(count(*data, "POST", assets), 0) << "nothing is sent without the day of sale";
    saveScreenshot(card, u"asset-editing"_s);

    data->reply("POST " + assets, ScriptedReply::json(200, assetJson("s1", 12, "A-9", "2026-02-01")));
    // The day is typed but not left: the save key has to read it from the field first. F2 saves
    // just as Ctrl+S does, and 01022026 goes out as 2026-02-01.
    retype(card->soldField, u"01022026"_s);
    QTest::keyClick(card, Qt::Key_F2);
    idle(*card);
    EXPECT_NE(lastSentBody(*data, "POST").find(R"("soldOn":"2026-02-01")"), std::string::npos);
    EXPECT_FALSE(card->isEditing);
    // The number, title and figures now come from the reply, not from what was typed: number 12
    // from the server, and a net value of 7200 shown grouped and with three decimals, although the
    // cost typed was 5000.
    EXPECT_EQ(card->placeLabel->text(), u"12"_s);
    EXPECT_EQ(card->screenTitle(), kit::text(u"screen.asset"_s) + u" A-9"_s);
    EXPECT_EQ(card->net->text(), u"7,200.000"_s);
    EXPECT_TRUE(card->sold->isChecked());
    saveScreenshot(card, u"asset-sold"_s);

    // Choosing "held" clears the sale at once and blanks the figures until the asset is shown again.
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    // No request is awaited here: the checks that follow look at the card straight after the
    // click, so both the sale and the figures must go without an answer from the server.
    QTest::mouseClick(card->exists, Qt::LeftButton);
    EXPECT_FALSE(card->card.soldOn.has_value());
    EXPECT_TRUE(card->net->text().isEmpty());
}

// The radios follow every asset shown, both ways, through each step and a rebuild; a new asset is held, so
// its save needs no day of sale.
TEST_P(AssetCardTest, TheSaleChoiceFollowsEachAssetShownAndANewAssetIsHeld) {
    AssetController *card =
        open({u"assets.manage"_s, u"assets.view"_s}, assetJson("s1", 4, "A-1", "2026-02-01"));
    ASSERT_TRUE(card->saved);
    EXPECT_TRUE(card->sold->isChecked());
    // Checks both radios and the day field together, since the radios could be right while the
    // field keeps the state of the asset shown before.
    const auto shows = [&](bool isSold, const char *when) {
        EXPECT_EQ(card->sold->isChecked(), isSold) << when;
        EXPECT_EQ(card->exists->isChecked(), !isSold) << when;
        EXPECT_EQ(card->soldField->isEnabled(), isSold) << when;
    };
    struct Step {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Each key is pressed twice, from sold to held and back to sold. The scripted reply decides
    // which asset comes, not the direction of the step, so the same pair of assets serves all
    // three commands.
    for (const Step &step : {Step{"next", Qt::Key_BracketRight, Qt::ControlModifier},
                             Step{"previous", Qt::Key_BracketLeft, Qt::ControlModifier},
                             Step{"first", Qt::Key_Home, Qt::AltModifier}}) {
        data->reply("GET " + assets + "/step", ScriptedReply::json(200, assetJson("s2", 5, "A-2")));
        QTest::keyClick(card, step.key, step.modifiers);
        idle(*card);
        // The id is checked before the radios: if the step had not arrived, the radios would still
        // describe the asset before and the failure would mislead.
        ASSERT_EQ(card->saved->id, u"s2"_s) << step.name;
        shows(false, step.name);
        if (step.key == Qt::Key_BracketRight)
            saveScreenshot(card, u"asset-stepped-to-held"_s);
        data->reply("GET " + assets + "/step",
                    ScriptedReply::json(200, assetJson("s1", 4, "A-1", "2026-02-01")));
        QTest::keyClick(card, step.key, step.modifiers);
        idle(*card);
        ASSERT_EQ(card->saved->id, u"s1"_s) << step.name;
        shows(true, step.name);
    }

    // The loop ends on the sold asset, so one more step brings the held one, the case in which a
    // rebuild could wrongly carry "sold" over.
    data->reply("GET " + assets + "/step", ScriptedReply::json(200, assetJson("s2", 5, "A-2")));
    QTest::keyClick(card, Qt::Key_BracketRight, Qt::ControlModifier);
    idle(*card);
    {
        AssetController *copy = rebuilt(*card);
        EXPECT_TRUE(copy->exists->isChecked()) << "a rebuilt card shows the held asset held";
        EXPECT_FALSE(copy->sold->isChecked());
        // The copy is removed and the first card shown again, because the keys that follow are
        // sent to that card and need its window in front.
        delete copy;
        showWindow(card, {1000, 560});
    }

    // Back on the sold asset, then a new one: held, and saved without a day of sale.
    data->reply("GET " + assets + "/step", ScriptedReply::json(200, assetJson("s1", 4, "A-1", "2026-02-01")));
    QTest::keyClick(card, Qt::Key_BracketLeft, Qt::ControlModifier);
    idle(*card);
    shows(true, "back on the sold asset");
    QTest::keyClick(card, Qt::Key_N, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(card->isEditing);
    // The asset shown just before was sold, so this fails if a new asset inherits the choice from
    // the card it replaces.
    shows(false, "a new asset");
    typeNewAsset(*card, u"C-3"_s, u"Desk"_s);
    data->reply("POST " + assets, ScriptedReply::json(200, assetJson("s3", 6, "C-3")));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(count(*data, "POST", assets), 1) << card->message->text().toStdString();
    // The request must not name the day of sale at all; the POST being sent shows that no day was
    // asked for either.
    EXPECT_EQ(lastSentBody(*data, "POST").find("soldOn"), std::string::npos);
    EXPECT_TRUE(card->message->text().isEmpty());
    shows(false, "the new asset saved");
}

TEST_P(AssetCardTest, SteppingPastTheEndsChangesNothingAndDeletingTheOnlyAssetLeavesAnEmptyCard) {
    AssetController *card = open({u"assets.manage"_s, u"assets.view"_s}, assetJson("s1", 4, "A-1"));
    ASSERT_TRUE(card->saved);
    EXPECT_FALSE(card->isEditing);
    EXPECT_EQ(card->yearly->text(), u"2,400.000"_s);
    EXPECT_EQ(card->value->text(), u"12,000.000"_s);
    // The record holds only the account's id, a11; the card looks it up in the books and shows the
    // account's code.
    EXPECT_EQ(card->assetAccount->text(), u"1.1"_s);
    EXPECT_NE(lastSentQuery(*data, assets + "/step").find("day="), std::string::npos);
    saveScreenshot(card, u"asset-saved"_s);

    // A 404 while an asset is shown means there is none further on: the card says so and keeps the
    // asset, its number and its figures. When the card was opened with none, the same answer meant
    // an empty card.
    data->reply("GET " + assets + "/step", ScriptedReply::error(404, "notFound"));
    QTest::keyClick(card, Qt::Key_BracketRight, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("client.noMoreItems"));
    EXPECT_EQ(card->saved->id, u"s1"_s);
    EXPECT_EQ(card->placeLabel->text(), u"4"_s);

    data->reply("DELETE " + assets + "/s1", ScriptedReply::empty(204));
    QTest::keyClick(card, Qt::Key_Delete, Qt::AltModifier);
    // Deleting asks first, and nothing is sent until the question is answered with yes. The step
    // reply was last set to 404, so there is no other asset for the card to turn to.
    answerAlert(*card, true);
    idle(*card);
    EXPECT_EQ(count(*data, "DELETE", assets + "/s1"), 1);
    EXPECT_FALSE(card->saved);
    // The card does not start a new asset by itself here, although the user may manage assets; it
    // does so when it is opened with none.
    EXPECT_FALSE(card->isEditing);
    EXPECT_TRUE(card->message->text().isEmpty()) << "no asset left is no error";
    EXPECT_EQ(card->placeLabel->text(), kit::text(u"journal.status.new"_s));
    EXPECT_TRUE(card->codeField->text().isEmpty());
}

TEST_P(AssetCardTest, EscapeLeavesAnUntouchedNewAssetAndARebuildKeepsTheEdit) {
    AssetController *card = open({u"assets.manage"_s}, std::nullopt);
    ASSERT_TRUE(card->isEditing);
    // Nothing has been typed, so Escape leaves without a question. The shell of the test only
    // counts the request to go back, and the same card can be used on below.
    QTest::keyClick(card->codeField, Qt::Key_Escape);
    settleEvents();
    EXPECT_EQ(shell.backs, 1);

    typeText(card->codeField, u"B-2"_s);
    QTest::mouseClick(card->sold, Qt::LeftButton);
    // Only day and month are typed, so leaving the field is refused. The check below reads the
    // first five characters because the rest of the field is not at issue.
    typeText(card->soldField, u"0502"_s);
    card->nameField->setFocus();
    settleEvents();
    EXPECT_EQ(card->soldField->text().left(5), u"05/02"_s) << "the half-typed day stays with its error";
    EXPECT_EQ(card->message->text(), errorText("client.dateInvalid"));
    // Taken as a total of all requests, not only the POSTs, so it shows later that neither the
    // blocked save nor the rebuilt card sent anything.
    const std::size_t before = data->server.requests().size();
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(data->server.requests().size(), before) << "the refused day blocks the save";
    EXPECT_TRUE(card->soldField->hasFocus());
    // With a refused text in the field, Escape gives up that text first. It does not leave the
    // screen, as it did on the untouched card.
    QTest::keyClick(card->soldField, Qt::Key_Escape);
    EXPECT_FALSE(card->refusedFields().contains(card->soldField)) << "Escape takes the refused text back";

    // The rebuild is made in the middle of an edit, so the copy has to carry the unsaved card, the
    // changed mark and the sale choice; loading from the server would lose them.
    AssetController *copy = rebuilt(*card);
    EXPECT_EQ(copy->card.code, u"B-2"_s);
    EXPECT_TRUE(copy->isEditing);
    EXPECT_TRUE(copy->isChanged);
    EXPECT_TRUE(copy->sold->isChecked()) << "the sale choice survives the rebuild";
    EXPECT_EQ(copy->codeField->text(), u"B-2"_s);
    EXPECT_EQ(data->server.requests().size(), before) << "a rebuilt card loads nothing";
}

// A save the server refuses (another asset's code): the field typed into when Ctrl+S was pressed takes the
// next keys where its caret was, in a saved asset's supplier and location and in a new asset's name.
TEST_P(AssetCardTest, AfterARefusedSaveTypingGoesOnAtTheCaret) {
    const struct {
        const char *name;
        bool isNew;
        // A pointer to member names the field, since each case opens a card of its own and no
        // field exists when the table is built.
        QLineEdit *const AssetController::*field;
    } cases[] = {{"a saved asset's supplier", false, &AssetController::supplierField},
                 {"a saved asset's location", false, &AssetController::locationField},
                 {"a new asset's name", true, &AssetController::nameField}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // For a new asset nothing is scripted and the card opens in editing. A saved one opens to
        // be read only, so that case has to press Ctrl+E before it can type.
        AssetController *card =
            open({u"assets.manage"_s}, c.isNew ? std::nullopt : std::optional(assetJson("s1", 6, "FA-006")));
        if (c.isNew) {
            typeNewAsset(*card, u"FA-001"_s, u"Van"_s);
        } else {
            QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
            settleEvents();
            ASSERT_TRUE(card->isEditing);
        }
        // A new asset is sent as a POST to the list and a saved one as a PUT to its own path; the
        // reply must be scripted under the one the case will use.
        data->reply((c.isNew ? "POST " + assets : "PUT " + assets + "/s1"),
                    ScriptedReply::error(409, "asset.codeTaken"));
        QLineEdit *field = card->*c.field;
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        typeText(field, u"ABCDEF"_s);
        // The caret goes to the start so that the result tells the outcomes apart: "QABCDEF" if it
        // was kept, "ABCDEFQ" if it moved to the end, and "Q" alone if the text was selected
        // again.
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        testing_support::spinUntil([&] { return !card->isBusy && !card->message->text().isEmpty(); }, 3000);
        ASSERT_FALSE(card->message->text().isEmpty()) << "the refusal is said";
        // One request was sent, so the refusal is the server's and not a check in the card that
        // stopped the save earlier.
        ASSERT_EQ(count(*data, c.isNew ? "POST" : "PUT", c.isNew ? assets : assets + "/s1"), 1);
        ASSERT_TRUE(field->hasFocus());
        typeText(field, u"Q"_s);
        EXPECT_EQ(field->text(), u"QABCDEF"_s);
        saveScreenshot(card, u"asset-typed-after-refusal"_s);
    }
}

// The server has no asset here either, but without the right to manage them the card must not
// begin a new one, unlike the first test of this fixture.
TEST_P(AssetCardTest, WithoutTheRightToManageTheCardIsOnlyRead) {
    AssetController *card = open({u"assets.view"_s}, std::nullopt);
    EXPECT_FALSE(card->isEditing);
    EXPECT_TRUE(card->codeField->isReadOnly());
    for (const char *id : {"new", "edit", "save", "delete", "history"}) {
        // The command must still be found, so that it is known to be switched off and not merely
        // absent.
        const std::optional<Command> found = command(*card, QString::fromLatin1(id));
        ASSERT_TRUE(found) << id;
        EXPECT_FALSE(found->isEnabled()) << id;
    }
    EXPECT_FALSE(command(*card, u"history"_s)->inToolbar);
}

UI_BOTH_LANGUAGES(AssetCardTest);

namespace {

// The second row carries a day that does not exist and zero amounts, to show how each is
// displayed. The totals give a net of 0 although the first row has 7200, so the test can see that
// the totals row follows the reply and is not added up from the rows.
const std::string registerReply =
    R"({"rows":[)" + assetJson("s1", 1, "A-1") +
    R"(,{"id":"s2","number":2,"version":1,"card":{"code":"A-2","name":"Shelves","purchaseDate":"2024-02-30",)"
    R"("cost":"0"},"yearly":"0","monthly":"0","accumulated":"0","net":"0"}],)"
    R"("totals":{"cost":"12000","yearly":"2400","monthly":"200","accumulated":"4800","net":"0"}})";

// Opens the register against a server of its own, with the same order of members as the card's
// fixture. The shell is also given the books, and it records which assets were opened from rows. A
// second call of open starts with a fresh server.
class AssetRegisterTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    AssetReportController *open(QList<QString> permissions) {
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        data->reply("GET " + assets, ScriptedReply::json(200, registerReply));
        shell.books = data->books;
        AssetReportController *screen = AssetReportController::standard(data->books);
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1200, 520});
        // The report arriving is the sign to wait for; the busy flag alone could be clear before
        // the first request is made.
        testing_support::spinUntil([&] { return screen->report.has_value(); }, 3000);
        idle(*screen);
        return screen;
    }
};

} // namespace

TEST_P(AssetRegisterTest, RowsShowTheirFiguresZerosEmptyTheTotalsAndTheCount) {
    AssetReportController *screen = open({u"assets.view"_s});
    // Two assets and the totals row, which stands last and is the strong one. The number shown as
    // the count leaves the totals out and so is 2.
    ASSERT_EQ(screen->table.rows.size(), 3);
    const QStringList first = screen->table.texts(0);
    EXPECT_EQ(first[0], u"A-1"_s);
    EXPECT_EQ(first[2], u"15/01/2024"_s);
    EXPECT_EQ(first[8], u"5"_s);
    EXPECT_EQ(first[12], u"7,200.000"_s);
    const QStringList second = screen->table.texts(1);
    EXPECT_TRUE(second[2].isEmpty()) << "a day that is no day";
    EXPECT_TRUE(second[7].isEmpty() && second[9].isEmpty() && second[11].isEmpty()) << "zeros show empty";
    EXPECT_EQ(second[12], u"0.000"_s) << "a zero net value shows";
    EXPECT_TRUE(screen->table.rows[2].isStrong);
    const QStringList totals = screen->table.texts(2);
    EXPECT_EQ(totals[1], kit::text(u"report.total"_s));
    EXPECT_EQ(totals[7], u"12,000.000"_s);
    EXPECT_TRUE(totals[12].isEmpty()) << "a zero net total shows empty";
    EXPECT_EQ(screen->count.value->text(), u"2"_s);
    saveScreenshot(screen, u"asset-register"_s);

    // Opening a row goes through the shell, which brings forward a card that shows it; the totals open
    // nothing.
    doubleClickRow(screen->table, 2);
    // The totals row was clicked first, so a list holding only s1 proves that the click on it
    // opened nothing.
    doubleClickRow(screen->table, 0);
    EXPECT_EQ(shell.opened, QStringList{u"asset s1"_s});

    data->reply("GET " + assets, ScriptedReply::json(200, R"({"rows":[],"totals":{"cost":"0","yearly":"0",)"
                                                          R"("monthly":"0","accumulated":"0","net":"0"}})"));
    // "3" is not a readable day. While the choice by purchase day is off it must neither stop the
    // report nor reach the query; once that choice is turned on below, the same text is refused.
    retype(screen->boughtFrom, u"3"_s);
    screen->presence->setCurrentIndex(2);
    // Setting the index from code does not emit activated, which Qt sends only for a choice made
    // by the user, so the test sends it itself.
    Q_EMIT screen->presence->activated(2);
    idle(*screen);
    std::string query = lastSentQuery(*data, assets);
    EXPECT_NE(query.find("isSold=true"), std::string::npos);
    EXPECT_EQ(query.find("boughtFrom"), std::string::npos)
        << "the purchase days are neither checked nor sent";
    EXPECT_TRUE(screen->table.rows.isEmpty()) << "no assets, no totals row";
    EXPECT_EQ(screen->count.value->text(), u"0"_s);

    QTest::mouseClick(screen->byDate, Qt::LeftButton);
    idle(*screen);
    EXPECT_EQ(screen->message->text(), errorText("client.dateInvalid"))
        << "with byDate on both days must read";
    // Only the first day is retyped; the second already holds one that reads. Return then goes
    // through the remaining fields, and the query must carry the day as 2024-01-01.
    retype(screen->boughtFrom, u"01012024"_s);
    QTest::keyClick(screen->boughtFrom, Qt::Key_Return);
    QTest::keyClick(screen->boughtTo, Qt::Key_Return);
    QTest::keyClick(screen->toField, Qt::Key_Return);
    idle(*screen);
    query = lastSentQuery(*data, assets);
    EXPECT_NE(query.find("boughtFrom=2024-01-01"), std::string::npos) << query;
}

TEST_P(AssetRegisterTest, TheDepreciationEntryAsksBeforeASecondOneOfAMonth) {
    AssetReportController *screen = open({u"assets.view"_s});
    EXPECT_FALSE(command(*screen, u"makeJournal"_s)->isEnabled()) << "without the journal rights";
    EXPECT_FALSE(command(*screen, u"importExcel"_s)->isEnabled());

    // Opened again because the rights are fixed when the books are made. The variable now points
    // at the new screen, and the replies below belong to the new server.
    screen = open({u"assets.view"_s, u"journals.view"_s, u"journals.edit"_s});
    // The entry offered has two lines of 200, one debit and one credit, so it balances and can
    // open as a draft.
    data->reply("GET " + assets + "/journal",
                ScriptedReply::json(200,
                                    R"({"month":"","lines":[{"accountId":"a11","debit":"200","credit":"0"},)"
                                    R"({"accountId":"a12","debit":"0","credit":"200"}]})"));
    // No saved entry of the month is found, so the first run opens the draft without asking.
    data->reply("GET " + ReportBooks::base + "/journals",
                ScriptedReply::json(200, R"({"totalCount":0,"items":[]})"));
    ASSERT_TRUE(command(*screen, u"makeJournal"_s)->isEnabled());
    const qsizetype before = shell.pushed.size();
    command(*screen, u"makeJournal"_s)->run();
    // The command goes on after run returns, as it first asks the server for the lines and for
    // earlier entries, so the test waits for the new screen.
    testing_support::spinUntil([&] { return shell.pushed.size() == before + 1; }, 3000);
    ASSERT_EQ(shell.pushed.size(), before + 1);
    auto *journal = qobject_cast<JournalEntryController *>(shell.pushed.last().data());
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->draft.lines.size(), 2);
    EXPECT_TRUE(journal->isChanged);
    // The search for earlier entries is narrowed to one month of one year.
    const std::string search = lastSentQuery(*data, ReportBooks::base + "/journals");
    EXPECT_NE(search.find("month="), std::string::npos);
    EXPECT_NE(search.find("year="), std::string::npos);

    // The draft it opened is still open: the next one asks, and a refusal opens nothing.
    command(*screen, u"makeJournal"_s)->run();
    answerAlert(*screen, false);
    idle(*screen);
    EXPECT_EQ(shell.pushed.size(), before + 1);

    // A saved entry of the month with that description is named in the question.
    delete journal;
    // The description is built from the same text and the month of the register's closing day,
    // since that is what marks an entry as this month's depreciation; the month has no leading
    // zero, as in 1/2026.
    data->reply("GET " + ReportBooks::base + "/journals",
                ScriptedReply::json(
                    200, QStringLiteral(R"({"totalCount":1,"items":[{"id":"j9","status":"draft",)"
                                        R"("kind":"standard","date":"2026-01-31","number":17,)"
                                        R"("numberText":"17","branchId":"b1","description":"%1",)"
                                        R"("total":"200","author":"sam"}]})")
                             .arg(kit::text(u"asset.journalText"_s,
                                            {{u"month"_s, QString::number(screen->filter.to.month()) + u'/' +
                                                              QString::number(screen->filter.to.year())}}))
                             .toStdString()));
    command(*screen, u"makeJournal"_s)->run();
    Alert *alert = shownAlert(*screen);
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->messageLabel()->text().contains(u"17"_s));
    saveScreenshot(alert, u"asset-journal-question"_s);
    // The second button goes on in spite of the question, and a second entry opens.
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    testing_support::spinUntil([&] { return shell.pushed.size() == before + 2; }, 3000);
    EXPECT_EQ(shell.pushed.size(), before + 2);
}

TEST_P(AssetRegisterTest, TheImportChecksFirstAndReloadsOnceSaved) {
    AssetReportController *screen = open({u"assets.view"_s, u"assets.manage"_s});
    QTemporaryDir folder;
    const QString path = folder.filePath(u"assets.xlsx"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content need not be a real workbook, because the reply is scripted; the file only has to
    // exist and be readable for the upload.
    file.write("sheet");
    file.close();
    // Takes the place of the file dialog. The path is captured by value, as the lambda belongs to
    // the screen and may run later.
    screen->askImportPath = [path] { return chosenPath(path); };
    data->reply("POST " + assets + "/import",
                ScriptedReply::json(200, R"({"saved":false,"rows":1,"new":1,"unchanged":0,"errors":[]})"));
    command(*screen, u"importExcel"_s)->run();
    ImportView *sheet = shownChild<ImportView>(*screen);
    ASSERT_TRUE(sheet);
    testing_support::spinUntil([&] { return count(*data, "POST", assets + "/import") == 1; }, 3000);
    // The first upload only asks for a check, so choosing a file does not yet change the assets.
    EXPECT_NE(lastSentQuery(*data, assets + "/import").find("checkOnly=true"), std::string::npos);
}

TEST_P(AssetRegisterTest, TheRegistersFilesGoAsTheServerTypedThem) {
    AssetReportController *screen = open({u"assets.view"_s});
    // Asked as a spreadsheet, sent as CSV: written as CSV, under the name chosen.
    data->reply("GET " + assets + "/file", ScriptedReply::file("text/csv", "code\nA-1\n"));
    QTemporaryDir folder;
    const QString chosen = folder.filePath(u"register.xlsx"_s);
    // Answers the save dialog with the .xlsx name whatever type and name are suggested, so the
    // ending of the written file can only come from the reply.
    screen->askSavePath = [chosen](FileType, QString) { return chosenPath(chosen); };
    QTest::keyClick(screen, Qt::Key_F7);
    const QString written = folder.filePath(u"register.csv"_s);
    // Waits for the file itself as well as for the screen to be idle, so that it is complete
    // before it is read.
    testing_support::spinUntil([&] { return QFile::exists(written) && !screen->isBusy; }, 3000);
    EXPECT_FALSE(QFile::exists(chosen));
    QFile out(written);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("code\nA-1\n"));
    EXPECT_NE(lastSentQuery(*data, assets + "/file").find("format=xlsx"), std::string::npos);

    // The preview shows only a PDF.
    const qsizetype before = shell.pushed.size();
    // The file reply is still the CSV one, so the preview has no PDF to show: it gives a message
    // and pushes no screen.
    QTest::keyClick(screen, Qt::Key_F8);
    testing_support::spinUntil([&] { return !screen->message->text().isEmpty() && !screen->isBusy; }, 3000);
    EXPECT_EQ(screen->message->text(), errorText("client.notPdf"));
    EXPECT_EQ(shell.pushed.size(), before);
}

UI_BOTH_LANGUAGES(AssetRegisterTest);
