// Open books on the loopback server and a recording application shell, for the frame's widget tests.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/frame/AppHost.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/frame/Search.h"
#include "kit/AuthServer.h"
#include "support/Async.h"

#include <QSet>
#include <QStringList>

#include <memory>

namespace ui_testing {

// A signed-in session on a loopback server, and books of company c1 in workspace w1 over it.
struct OpenBooks {
    // Declared before auth, which is built from it, and before session, whose login needs its URL;
    // destruction runs in reverse.
    testing_support::LoopbackServer server;
    kit_testing::AuthServer auth{server};
    std::shared_ptr<kit::Session> session;

    OpenBooks();
    ~OpenBooks();

    std::shared_ptr<kit::CompanyBooks> books(QList<QString> permissions = {}, bool admin = false,
                                             bool withYear = true) const;
};

// Records what the frame's views ask; answers the code test from the kinds' rules like the shell.
class RecordingApp : public ui::AppHost {
public:
    // The parameter hides the member of the same name: inside the parentheses, books is the
    // parameter, moved into the member.
    explicit RecordingApp(std::shared_ptr<kit::CompanyBooks> books) : books(std::move(books)) {}

    std::shared_ptr<kit::CompanyBooks> books;
    // While true, isAllowed refuses every code and isOpen is false, whatever the books permit.
    bool locked = false;
    // One entry per request in order: the method's name, then its arguments after spaces. openHit
    // goes to opened instead.
    QStringList calls;
    QList<ui::SearchHit> opened;
    std::function<ui::Tab *()> makeTab;

    bool isAllowed(const QString &code) const override {
        // Must come first, as the checks below dereference books.
        if (locked || !books)
            return false;
        if (code == u"10.05")
            return books->can(QStringLiteral("items.view"));
        if (code == u"10.26")
            return books->can(QStringLiteral("sales.view"));
        // The kind's own rule decides here, so the list below is reached only by codes that have
        // no kind.
        if (const auto kind = ui::screenKindOfCode(code))
            return ui::isAllowed(*kind, *books);
        static const QSet<QString> own = {
            QStringLiteral("1.01"), QStringLiteral("1.04"),  QStringLiteral("1.13"), QStringLiteral("1.15"),
            QStringLiteral("1.17"), QStringLiteral("10.01"), QStringLiteral("10.03")};
        // A code known to none of the steps above is refused.
        return own.contains(code);
    }
    void goBack() override { calls.append(QStringLiteral("goBack")); }
    void push(ui::ScreenController *) override { calls.append(QStringLiteral("push")); }
    void runEntry(const QString &code) override { calls.append(QStringLiteral("runEntry ") + code); }
    void popTo(int depth) override { calls.append(QStringLiteral("popTo %1").arg(depth)); }
    void runCommand(const QString &id) override { calls.append(QStringLiteral("runCommand ") + id); }
    ui::Tab *newTab() override {
        calls.append(QStringLiteral("newTab"));
        // The request is recorded even when makeTab is unset and the caller gets null. No pointer
        // to the tab is kept here.
        return makeTab ? makeTab() : nullptr;
    }
    void select(ui::Tab *) override { calls.append(QStringLiteral("select")); }
    void selectTab(const QString &key) override { calls.append(QStringLiteral("selectTab ") + key); }
    void closeTab(const QString &key) override { calls.append(QStringLiteral("closeTab ") + key); }
    void moveTab(const QString &key, const QString &before) override {
        // An empty before leaves a trailing space: key t1 with no successor is recorded as
        // "moveTab t1 ".
        calls.append(QStringLiteral("moveTab %1 %2").arg(key, before));
    }
    void toggleSidebar() override { calls.append(QStringLiteral("toggleSidebar")); }
    void search() override { calls.append(QStringLiteral("search")); }
    void openHit(const ui::SearchHit &hit) override { opened.append(hit); }
    bool isOpen() const override { return books && !locked; }
};

} // namespace ui_testing
