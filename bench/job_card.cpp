// Committing one field of a job card (the odometer typed, then taken, and the card's fields shown again)
// when the screen knows 20,000 workshop customers, beside the same with 100, on the card in a shown window.
// Goal: at most 2 times the small list's time: the customer box is filled again only when the list or the
// card's customer changes, and the card's customer is found by its id, not by a walk through the list.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Session.h"
#include "AccountingUI/workshop/JobCardController.h"
#include "Ratio.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

// Sign-in and the user; every other request is refused, which the card takes quietly.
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
                return ScriptedReply::json(200,
                                           R"({"id":"u1","username":"sam","displayName":"Sam Carter",)"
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
        company.permissions = {u"maintenance.manage"_s};
        books = std::make_shared<kit::CompanyBooks>(session, workspace, company, std::nullopt);
    }
};

Setup *current = nullptr;

QList<S::WorkshopCustomerView> customers(int count) {
    QList<S::WorkshopCustomerView> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::WorkshopCustomerView customer;
        customer.id = u"c%1"_s.arg(i);
        customer.number = i + 1;
        customer.name = u"العميل %1"_s.arg(i);
        customer.phone1 = u"079%1"_s.arg(i, 7, 10, QChar(u'0'));
        S::Motorcycle motorcycle;
        motorcycle.id = u"m%1"_s.arg(i);
        motorcycle.modelName = u"Alpha"_s;
        motorcycle.plate = u"P%1"_s.arg(i);
        customer.motorcycles = {motorcycle};
        list.append(std::move(customer));
    }
    return list;
}

void commitField(benchmark::State &state) {
    const int count = int(state.range(0));
    ui::JobCardController screen(current->books);
    screen.setCustomers(customers(count));
    // The card's customer near the end of the list.
    screen.draft.card.customerId = u"c%1"_s.arg(count - 3);
    screen.draft.card.motorcycleId = u"m%1"_s.arg(count - 3);
    screen.isEditing = true;
    screen.resize(1240, 760);
    screen.QWidget::show();
    QApplication::processEvents();
    screen.refreshFields();
    ui::CardField *odometer = nullptr;
    for (ui::CardField *field : screen.allFields())
        if (field->label == u"job.odometer")
            odometer = field;
    if (!odometer || !screen.customerBox || screen.customerBox->count() != count) {
        state.SkipWithError("the card is not built");
        return;
    }
    const QStringList typed = {u"1200"_s, u"1350"_s};
    int i = 0;
    for (auto _ : state) {
        odometer->lineEdit()->setText(typed[i++ % 2]);
        benchmark::DoNotOptimize(screen.commit(odometer, false));
        screen.refreshFields();
    }
    if (!screen.draft.card.odometer)
        state.SkipWithError("nothing was taken");
}

BENCHMARK(commitField)->Arg(20000)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup setup;
    current = &setup;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("commitField/20000", "commitField/100", "20,000 customers / 100 customers");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    current = nullptr;
}
