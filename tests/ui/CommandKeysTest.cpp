// No two commands active in one window share a key: the shell's menus with each kind of screen on top
// (the start page, a card, a list, a report, the account statement, a preview, the order screens), every
// visible and hidden key of the menu bar counted once, none of them a card's page keys.
#include "AccountingUI/admin/ArchiveController.h"
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/items/ItemListController.h"
#include "AccountingUI/items/ItemListEntriesController.h"
#include "AccountingUI/items/ItemPricesController.h"
#include "AccountingUI/items/LabelsController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/LoginView.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "ShellSupport.h"
#include "UiSupport.h"

#include "AccountingKit/ServerError.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Note {
    QString id;
};
struct NoteDraft {
    std::optional<QString> text;
    bool operator==(const NoteDraft &) const = default;
};

QCoro::Task<Note> missing() {
    throw kit::ServerError(u"notFound"_s);
    co_return Note{};
}

// A card with every command of the card base: new, edit, save, delete, stepping and search.
class NoteCard : public CardController<Note, NoteDraft> {
public:
    NoteCard() : CardController(nullptr, Note{u"n1"_s}, NoteDraft{}) {}
    QList<CardPage> makePages() override {
        auto field = std::make_shared<CardField>(
            u"item.name"_s, CardField::Kind::text, [this] { return draft.text; },
            [this](std::optional<QString> v) { draft.text = std::move(v); });
        return {{u"item.name"_s, {{field}}, {}}};
    }
    NoteDraft draftFrom(const Note &) override { return {}; }
    std::optional<NoteDraft> newDraft() override { return NoteDraft{}; }
    QCoro::Task<Note> neighbour(Direction) override { return missing(); }
    QString deleteQuestion() const override { return u"?"_s; }
    CardController *makeTwin() override { return new NoteCard; }
};

QCoro::Task<QList<Note>> noNotes() {
    co_return QList<Note>{};
}

class NoteList : public ListController<Note> {
public:
    NoteList() : ListController(nullptr, {{u"item.name"_s, {}, Grid::Kind::text, 200}}) {}
    QCoro::Task<QList<Note>> load() override { return noNotes(); }
    Grid::Row gridRow(const Note &note) const override { return {{note.id}}; }
    ScreenController *freshCopy() override { return new NoteList; }
};

QCoro::Task<void> loaded() {
    co_return;
}

class PlainReport : public ReportController {
public:
    using ReportController::ReportController;
    Grid table{{{u"account.code"_s, {}, Grid::Kind::code, 100}}};
    Grid &grid() override { return table; }
    QCoro::Task<void> load(kit::ReportFilter) override { return loaded(); }
    ReportController *makeCopy() override { return new PlainReport(books, filter); }
};

// The keys two actions of the bar answer, with their titles.
QStringList shared(QMenuBar *bar) {
    const QMap<QString, QStringList> keys = menuKeys(bar);
    QStringList twice;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (it->size() > 1)
            twice.append(it.key() + u": "_s + it->join(u", "_s));
    return twice;
}

class CommandKeysTest : public ShellFixture {
protected:
    CommandKeysTest() : ShellFixture(u"keys"_s) {}

    // The kinds whose screens are built, and a screen of one, not shown.
    static QList<ScreenKind> builtKinds() {
        QList<ScreenKind> kinds = screenMakers().keys() + readingMakers().keys();
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    }
    ScreenController *made(ScreenKind kind) { return builtScreen(app->books, kind); }
};

} // namespace

TEST_P(CommandKeysTest, NoTwoCommandsActiveInOneWindowShareAKey) {
    openCompany();
    ASSERT_TRUE(app->books);
    EXPECT_EQ(shared(app->menuBar()), QStringList()) << "the start page";
    const kit::ReportFilter filter = app->books->reportFilter();
    const std::vector<std::pair<const char *, std::function<ScreenController *()>>> screens = {
        {"card", [] { return new NoteCard; }},
        {"list", [] { return new NoteList; }},
        {"report", [&] { return new PlainReport(app->books, filter); }},
        {"statement", [&] { return new StatementController(app->books, std::nullopt, filter); }},
        {"preview",
         [] {
             return new PreviewController(
                 {}, [] { return u"Preview"_s; }, false);
         }},
        {"plain", [] { return new PlainScreen; }},
        {"item list", [&] { return new ItemListController(app->books, kit::ItemSearch()); }},
        {"item prices", [&] { return new ItemPricesController(app->books); }},
        {"item list entries", [&] { return new ItemListEntriesController(app->books, ScreenKind::units); }},
        {"labels", [&] { return new LabelsController(app->books, {}); }},
        // Alt+D, Alt+T and Alt+N of the order screens beside the shell's Ctrl+T and F6.
        {"quotation",
         [&] { return new OrderController(app->books, Components::Schemas::OrderKind::quotation); }},
        {"supplier order",
         [&] { return new OrderController(app->books, Components::Schemas::OrderKind::supplierOrder); }},
        {"delivery",
         [&] { return new OrderController(app->books, Components::Schemas::OrderKind::delivery); }},
    };
    for (const auto &[name, make] : screens) {
        ScreenController *screen = make();
        app->push(screen, std::nullopt);
        settleEvents();
        ASSERT_EQ(app->topScreen(), screen) << name;
        EXPECT_FALSE(screen->commands().isEmpty() && std::string(name) != "plain") << name;
        EXPECT_EQ(shared(app->menuBar()), QStringList()) << name;
        // A card's pages turn with Ctrl+PageDown and Ctrl+PageUp, which no command of the window takes.
        for (const QKeySequence &page :
             {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
            EXPECT_FALSE(menuKeys(app->menuBar()).contains(page.toString(QKeySequence::PortableText)))
                << name << ": " << page.toString().toStdString();
    }
}

TEST_P(CommandKeysTest, ATopScreensCommandTakesAKeyItSharesWithAMenuEntry) {
    openCompany();
    ASSERT_TRUE(app->books);
    const QKeySequence open(Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(answering(open), QStringList{kit::text(u"action.changeCompany")});
    const kit::Day today = kit::Day::today();
    app->push(new ArchiveController(app->books, kit::AttachmentFilter(today.addingDays(-90), today)),
              std::nullopt);
    settleEvents();
    EXPECT_EQ(answering(open), QStringList{kit::text(u"action.openFile")}) << "the archive opens its file";
    EXPECT_EQ(answering(QKeySequence(Qt::CTRL | Qt::Key_S)), QStringList{kit::text(u"action.saveFile")});
    EXPECT_EQ(shared(app->menuBar()), QStringList());
    app->push(new PlainScreen, std::nullopt);
    settleEvents();
    EXPECT_EQ(answering(open), QStringList{kit::text(u"action.changeCompany")})
        << "elsewhere the company changes";
}

UI_BOTH_LANGUAGES(CommandKeysTest);

// Over an order screen the shell keeps its keys: Ctrl+T opens a tab and F6 locks (the screen's Alt+T, Alt+D
// and Alt+N are its own).
TEST_P(CommandKeysTest, OverAnOrderScreenCtrlTOpensATabAndF6Locks) {
    openCompany();
    ASSERT_TRUE(app->books);
    for (const Components::Schemas::OrderKind kind :
         {Components::Schemas::OrderKind::quotation, Components::Schemas::OrderKind::supplierOrder,
          Components::Schemas::OrderKind::delivery}) {
        SCOPED_TRACE(api::wire(kind).toStdString());
        auto *order = new OrderController(app->books, kind);
        app->push(order, std::nullopt);
        settleEvents();
        ASSERT_EQ(app->topScreen(), order);
        const qsizetype tabs = app->tabs.size();
        QTest::keyClick(app->main, Qt::Key_T, Qt::ControlModifier);
        settleEvents();
        EXPECT_EQ(app->tabs.size(), tabs + 1);
        EXPECT_NE(app->topScreen(), order) << "the new tab is shown";
    }
    app->push(new OrderController(app->books, Components::Schemas::OrderKind::quotation), std::nullopt);
    settleEvents();
    QTest::keyClick(app->main, Qt::Key_F6);
    settleEvents();
    EXPECT_TRUE(app->isLocked);
}

// Ctrl+9, the key the top bar's dashboard button shows, opens the dashboard though no menu lists it; and
// the keys no menu lists leave no empty slot in the bar, whatever screen is on top.
TEST_P(CommandKeysTest, CtrlNineOpensTheDashboardAndTheBarShowsOnlyMenus) {
    openCompany();
    ASSERT_TRUE(app->books);
    const auto onlyMenus = [&](const char *where) {
        for (QAction *action : app->menuBar()->actions()) {
            if (action->isVisible()) {
                EXPECT_TRUE(action->menu() && !action->text().isEmpty()) << where;
            }
        }
    };
    onlyMenus("the start page");
    QTest::keyClick(app->main, Qt::Key_9, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(app->tab && !app->tab->trail.isEmpty());
    EXPECT_EQ(app->tab->trail.last().kind, ScreenKind::dashboard);
    onlyMenus("the dashboard");
    for (const ScreenKind kind : {ScreenKind::roles, ScreenKind::advances, ScreenKind::courses,
                                  ScreenKind::jobCard, ScreenKind::asset}) {
        ScreenController *screen = screenMakers().value(kind)(app->books, kind);
        app->push(screen, kind);
        settleEvents();
        ASSERT_EQ(app->topScreen(), screen) << rawValue(kind).toStdString();
        onlyMenus(rawValue(kind).toUtf8().constData());
        saveScreenshot(app->main, u"menu-bar-"_s + rawValue(kind));
    }
    // Over a screen the shell's hidden keys still answer: Ctrl+Shift+] goes to the next tab.
    ASSERT_GE(app->tabs.size(), 2);
    Tab *before = app->tab;
    QTest::keyClick(app->main, Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier);
    settleEvents();
    EXPECT_NE(app->tab.data(), before);
}

// Every caption the shell gives a command ("action." and its id) on every screen kind, every document kind a
// record is named by ("documentType."), and every permission key of the kinds' access rules has its text in
// both tables: a missing one shows the bare key.
TEST_P(CommandKeysTest, EveryCommandDocumentKindAndRuleKeyHasItsTextAndEveryToolbarButtonItsIcon) {
    openCompany();
    ASSERT_TRUE(app->books);
    QMap<QString, QString> wanted; // key -> where it is shown
    QStringList bare;              // toolbar commands whose symbol the icon table lacks
    const auto commandsOf = [&](ScreenController *screen, const QString &where) {
        for (const std::optional<Command> &command : screen->commands())
            if (command) {
                wanted.insert(u"action."_s + command->id, where);
                if (command->inToolbar && commandIcon(command->icon).isNull())
                    bare.append(where + u": "_s + command->id + u" ("_s + command->icon + u')');
            }
    };
    for (const ScreenKind kind : builtKinds()) {
        const std::unique_ptr<ScreenController> screen(made(kind));
        ASSERT_TRUE(screen) << rawValue(kind).toStdString();
        commandsOf(screen.get(), rawValue(kind));
        // Every key a rule asks, whether the ones before it are granted or not.
        for (const bool granted : {true, false}) {
            Grants probe{[&](const QString &key) {
                             wanted.insert(u"permission."_s + key, rawValue(kind));
                             return granted;
                         },
                         granted};
            isAllowed(kind, probe);
        }
    }
    PreviewController preview(
        {}, [] { return u"Preview"_s; }, false);
    commandsOf(&preview, u"preview"_s);
    for (const QString &kind : documentKinds())
        if (kind != u"staff.")
            wanted.insert(u"documentType."_s + kind, u"document kinds"_s);

    bare.removeDuplicates();
    EXPECT_EQ(bare, QStringList());

    const kit::Texts &texts = kit::Texts::shared();
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        for (const kit::Language language : kit::Language::allCases())
            EXPECT_NE(texts.text(it.key(), language), it.key())
                << it.key().toStdString() << " (" << it.value().toStdString() << ") has no text in "
                << language.raw().toStdString();
}

// No two fields of one card page read alike in either language (the staff action's employee and its own
// number were both "الرقم").
TEST_P(CommandKeysTest, NoTwoFieldsOfACardPageShareALabel) {
    openCompany();
    ASSERT_TRUE(app->books);
    const kit::Texts &texts = kit::Texts::shared();
    for (const ScreenKind kind : builtKinds()) {
        const std::unique_ptr<ScreenController> screen(made(kind));
        auto *card = qobject_cast<CardBase *>(screen.get());
        if (!card)
            continue;
        card->buildView();
        for (const CardPage &page : std::as_const(card->pages)) {
            for (const kit::Language language : kit::Language::allCases()) {
                QMap<QString, QString> seen; // label text -> key
                for (CardField *field : CardBase::collectFields({page})) {
                    if (field->label.isEmpty())
                        continue; // a field that stands beside another's label
                    const QString shown = texts.text(field->label, language);
                    EXPECT_FALSE(seen.contains(shown))
                        << rawValue(kind).toStdString() << ": " << field->label.toStdString() << " and "
                        << seen.value(shown).toStdString() << " both read " << shown.toStdString();
                    seen.insert(shown, field->label);
                }
            }
        }
    }
}
