// Editing one amount cell of a 1,000-line journal entry (the amount typed, then taken with its totals)
// beside the same edit in a 10-line entry, on the entry screen in a shown window. Goal: the long entry
// costs at most 2 times the short one.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Session.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "Ratio.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

// Sign-in and the user; every other request is refused, which the screen takes quietly.
struct Setup {
    testing_support::LoopbackServer server;
    std::shared_ptr<kit::CompanyBooks> books;

    Setup() {
        using testing_support::ScriptedReply;
        server.setHandler([](const testing_support::RecordedRequest &request) {
            if (request.path == "/api/v1/auth/login")
                return ScriptedReply::json(
                    200, R"({"accessToken":"t1","expiresAt":"2999-01-01T00:00:00Z","refreshToken":"r1"})");
            if (request.path == "/api/v1/auth/me")
                return ScriptedReply::json(200, R"({"id":"u1","username":"sam","displayName":"Sam Carter",)"
                                                R"("language":"ar","isPlatformAdmin":false,"workspaces":[]})");
            return ScriptedReply::error(404, "notFound");
        });
        std::shared_ptr<kit::Session> session =
            testing_support::run(kit::Session::login(server.url(), u"sam"_s, u"secret"_s));
        S::WorkspaceInfo workspace;
        workspace.id = u"w1"_s;
        S::CompanyInfo company;
        company.id = u"c1"_s;
        company.baseCurrency = u"JOD"_s;
        company.permissions = {u"journals.edit"_s};
        books = std::make_shared<kit::CompanyBooks>(session, workspace, company, std::nullopt);
    }
};

Setup *current = nullptr;

// Lines that alternate a debit and a credit of the same amount, each on its own account.
kit::JournalDraft entryOf(int lines) {
    kit::JournalDraft draft(kit::Day::today(), QString());
    draft.lines.clear();
    for (int i = 0; i < lines; ++i) {
        kit::JournalDraft::Line line;
        S::AccountInfo account;
        account.id = u"a%1"_s.arg(i);
        account.code = u"1.%1"_s.arg(i);
        account.nameAr = u"حساب %1"_s.arg(i);
        account.isActive = true;
        line.account = account;
        line.description = u"Line %1"_s.arg(i);
        (i % 2 ? line.credit : line.debit) = kit::Amount::api(u"125.250");
        draft.lines.append(line);
    }
    return draft;
}

void editAmount(benchmark::State &state, int lines) {
    ui::JournalEntryController screen(current->books);
    screen.draft = entryOf(lines);
    screen.refreshFields();
    screen.resize(1240, 600);
    screen.QWidget::show();
    QApplication::processEvents();
    // The middle line's debit, as the user would reach it.
    QLineEdit *cell = screen.textField(ui::LineColumn::debit, lines / 2 - (lines / 2) % 2);
    if (!cell) {
        state.SkipWithError("no cell editor");
        return;
    }
    cell->setFocus();
    const QStringList typed = {u"310.5"_s, u"125.25"_s};
    int i = 0;
    for (auto _ : state) {
        cell->setText(typed[i++ % 2]);
        screen.fieldTextChanged(cell);
        benchmark::DoNotOptimize(screen.commit(cell, false));
    }
    if (screen.debitTotal->text().isEmpty())
        state.SkipWithError("no totals");
}

void longEntry(benchmark::State &state) {
    editAmount(state, 1000);
}

void shortEntry(benchmark::State &state) {
    editAmount(state, 10);
}

BENCHMARK(longEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(shortEntry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup setup;
    current = &setup;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("longEntry", "shortEntry", "1,000 lines / 10 lines");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    current = nullptr;
}
