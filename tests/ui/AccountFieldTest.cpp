#include "AccountingUI/framework/AccountField.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/StatementController.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

S::AccountInfo account(QString id, QString code, QString name, bool group = false, bool active = true) {
    S::AccountInfo a;
    a.id = std::move(id);
    a.code = std::move(code);
    a.nameAr = name + u" ع"_s;
    a.nameEn = name;
    a.isGroup = group;
    a.isActive = active;
    return a;
}

const QList<S::AccountInfo> chart = {account(u"g"_s, u"1"_s, u"Assets"_s, true),
                                     account(u"c"_s, u"1.1"_s, u"Cash"_s),
                                     account(u"b"_s, u"1.2"_s, u"Bank"_s),
                                     account(u"old"_s, u"1.3"_s, u"Old till"_s, false, false),
                                     account(u"og"_s, u"3"_s, u"Closed group"_s, true, false),
                                     account(u"s"_s, u"2.1"_s, u"Suppliers"_s)};

// A window holding one field, as a screen holds it: typing asks for suggestions.
struct Host {
    QWidget window;
    AccountField *field;
    explicit Host(bool headings) : field(new AccountField(chart, headings)) {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(field->nameLabel);
        field->hint = u"(hint)"_s;
        field->setAccount(std::nullopt);
        QObject::connect(field, &QLineEdit::textEdited, field, &AccountField::suggest);
        showWindow(&window, {360, 90});
        field->setFocus();
    }
    void type(const QString &text) {
        field->clear();
        typeText(field, text);
    }
};

} // namespace

class AccountFieldTest : public BothLanguages {};

TEST_P(AccountFieldTest, CommitResolvesTheTypedTextOrRefusesIt) {
    struct Case {
        QString typed;
        bool headings;
        std::optional<QString> held; // the account held before typing
        std::optional<QString> chosen;
        QString error;
        QString shown; // the field's text afterwards
    };
    const QList<Case> cases = {
        {u"   "_s, false, u"c"_s, std::nullopt, {}, u""_s},
        {u"1.2"_s, false, std::nullopt, u"b"_s, {}, u"1.2"_s},
        {u" ١.٢\t"_s, false, std::nullopt, u"b"_s, {}, u"1.2"_s},
        {u"1"_s, false, u"c"_s, u"c"_s, u"client.chooseSubAccount"_s, u"1"_s},
        {u"1"_s, true, std::nullopt, u"g"_s, {}, u"1"_s},
        {u"3"_s, true, std::nullopt, std::nullopt, u"client.chooseSubAccount"_s, u"3"_s},
        // An inactive account's code is refused as inactive, not as a code no account has.
        {u"1.3"_s, false, u"b"_s, u"b"_s, u"account.inactive"_s, u"1.3"_s},
        {u"9"_s, false, std::nullopt, std::nullopt, u"account.unknown"_s, u"9"_s},
        // The held account's own code needs no search, even where the account is no longer offered.
        {u"1.3"_s, false, u"old"_s, u"old"_s, {}, u"1.3"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Host host(c.headings);
        if (c.held)
            for (const S::AccountInfo &known : chart)
                if (known.id == *c.held)
                    host.field->setAccount(known);
        host.type(c.typed);
        host.field->popup->hide(); // the typed text alone
        try {
            host.field->commit();
            EXPECT_TRUE(c.error.isEmpty());
        } catch (const kit::ServerError &error) {
            EXPECT_EQ(error.code, c.error);
        }
        const std::optional<S::AccountInfo> &now = host.field->account();
        EXPECT_EQ(now ? std::optional<QString>(now->id) : std::nullopt, c.chosen);
        EXPECT_EQ(host.field->text(), c.shown);
        // The name beside is the account's only while the text is its code.
        EXPECT_EQ(host.field->nameLabel->text(), now && now->code == c.shown
                                                     ? kit::Texts::shared().name(now->nameAr, now->nameEn)
                                                     : u"(hint)"_s);
        EXPECT_FALSE(host.field->popup->isVisible());
    }
}

TEST_P(AccountFieldTest, TheHighlightedSuggestionWinsAndTheKeysMoveIt) {
    Host host(true);
    host.type(u"1"_s);
    ChoicePopup *popup = host.field->popup;
    ASSERT_TRUE(popup->isVisible());
    // Inactive accounts are never offered; the group is, with headings.
    QStringList codes;
    for (const Choice &choice : popup->items())
        codes << choice.code;
    EXPECT_EQ(codes, (QStringList{u"1"_s, u"1.1"_s, u"1.2"_s}));
    saveScreenshot(&host.window, u"account-field"_s);
    saveScreenshot(popup->panel(), u"account-field-popup"_s);
    EXPECT_TRUE(host.field->doCommand(Qt::Key_Up)); // stays on the first
    EXPECT_EQ(popup->chosen()->code, u"1"_s);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(host.field->doCommand(Qt::Key_Down)); // stops on the last
    EXPECT_EQ(popup->chosen()->code, u"1.2"_s);
    // "1" is an account's exact code, yet the highlighted row is what the user chose.
    host.field->commit();
    EXPECT_EQ(host.field->account()->id, u"b"_s);

    host.type(u"Cas"_s);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(host.field->doCommand(Qt::Key_Escape));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(host.field->text(), u"Cas"_s);
    // With the list closed the keys are the host's.
    EXPECT_FALSE(host.field->doCommand(Qt::Key_Down));
    EXPECT_FALSE(host.field->doCommand(Qt::Key_Escape));
}

TEST_P(AccountFieldTest, AnAccountPutInFromOutsideJoinsTheCandidates) {
    Host host(false);
    const S::AccountInfo picked = account(u"n"_s, u"4.1"_s, u"New shop"_s);
    host.field->setAccounts(picked);
    EXPECT_EQ(host.field->text(), u"4.1"_s);
    host.field->setAccount(std::nullopt);
    host.type(u"4.1"_s);
    host.field->popup->hide();
    host.field->commit();
    EXPECT_EQ(host.field->account()->id, u"n"_s);

    // A group new to a field without headings is only added.
    host.field->setAccounts(account(u"ng"_s, u"4"_s, u"New group"_s, true));
    EXPECT_EQ(host.field->account()->id, u"n"_s);
    EXPECT_EQ(host.field->candidates().size(), chart.size() + 2);
    // A known account is shown as given.
    host.field->setAccounts(chart[1]);
    EXPECT_EQ(host.field->account()->id, u"c"_s);
}

namespace {

// What the account form's opener was asked, and its sheets.
struct Opened {
    int times = 0;
    QPointer<QDialog> sheet;
    std::function<void(std::optional<QString>)> done;
};

} // namespace

TEST_P(AccountFieldTest, F7OpensTheNewAccountFormAndPutsTheSavedAccountIn) {
    ReportBooks data(true, {u"accounts.manage"_s});
    ScreenStack shell;
    shell.books = data.books;
    auto *screen = new StatementController(data.books, std::nullopt, data.books->reportFilter());
    shell.push(screen);
    showWindow(screen, {1000, 500});
    Opened opened;
    accountFormOpener() = [&opened](QWidget *parent, std::shared_ptr<kit::CompanyBooks>,
                                    std::optional<S::AccountInfo> edited, QString suggestion,
                                    std::function<void(std::optional<QString>)> done) -> QDialog * {
        ++opened.times;
        EXPECT_FALSE(edited);
        EXPECT_TRUE(suggestion.isEmpty());
        opened.sheet = new QDialog(parent);
        opened.sheet->setWindowModality(Qt::WindowModal);
        opened.done = std::move(done);
        return opened.sheet;
    };
    AccountField *field = screen->accountField;
    field->setFocus();
    typeText(field, u"1.1"_s);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(field->account()->code, u"1.1"_s);

    field->setFocus(); // Return moved on
    typeText(field, u"99"_s);
    QTest::keyClick(field, Qt::Key_F7);
    ASSERT_EQ(opened.times, 1);
    EXPECT_EQ(field->text(), u"1.1"_s); // what was typed is dropped
    EXPECT_TRUE(opened.sheet->isVisible());
    // A second F7 while the form is open is used up and opens nothing.
    field->setFocus();
    typeText(field, u"7"_s);
    EXPECT_TRUE(field->newAccount());
    EXPECT_EQ(opened.times, 1);
    EXPECT_EQ(field->text(), u"1.1"_s);

    // Cancelled: the field keeps its account and gets the focus back.
    opened.done(std::nullopt);
    settleEvents();
    EXPECT_FALSE(opened.sheet && opened.sheet->isVisible());
    EXPECT_EQ(field->account()->code, u"1.1"_s);
    EXPECT_EQ(screen->focusWidget(), field);
    QApplication::setActiveWindow(screen); // the offscreen platform gives it back to no one
    ASSERT_TRUE(field->hasFocus());

    QTest::keyClick(field, Qt::Key_F7);
    ASSERT_EQ(opened.times, 2);
    saveScreenshot(screen, u"account-field-f7"_s);
    opened.done(u"1.2"_s); // saved: the books know it
    settleEvents();
    EXPECT_EQ(field->account()->code, u"1.2"_s);
    EXPECT_EQ(screen->focusWidget(), field);
    accountFormOpener() = nullptr;
}

TEST(AccountFieldKeysTest, F7IsLeftAloneWithoutTheRightToChangeAccounts) {
    ReportBooks data(true, {});
    ScreenStack shell;
    shell.books = data.books;
    auto *screen = new StatementController(data.books, std::nullopt, data.books->reportFilter());
    shell.push(screen);
    showWindow(screen, {1000, 500});
    int opened = 0;
    accountFormOpener() = [&opened](QWidget *, std::shared_ptr<kit::CompanyBooks>,
                                    std::optional<S::AccountInfo>, QString,
                                    std::function<void(std::optional<QString>)>) -> QDialog * {
        ++opened;
        return nullptr;
    };
    screen->accountField->setFocus();
    typeText(screen->accountField, u"1.1"_s);
    EXPECT_FALSE(screen->accountField->newAccount());
    EXPECT_EQ(screen->accountField->text(), u"1.1"_s);
    EXPECT_EQ(opened, 0);
    accountFormOpener() = nullptr;
}

UI_BOTH_LANGUAGES(AccountFieldTest);
