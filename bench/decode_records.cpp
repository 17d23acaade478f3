// Decoding a large JSON list into records, beside simdjson's own DOM parse of the same bytes (the floor:
// the strict reader is that parse, then the records), the same records built by hand from that parse (what
// the records' texts and lists cost by themselves) and Qt's parse. Goals: decoding into records costs at
// most 2 times the simdjson parse, and at most 1.1 times the hand-built records, each goal of a pair timed
// in turn within every iteration (decodeBeside). Each is warmed up first;
// between two replies the thread goes back to its event loop, as it does in the program, and the previous
// reply's records are freed there: neither is part of a decode. The allocator is set as the program sets it
// at start-up; the "faults" column counts the fresh pages a reply took from the kernel.
#include "Main.h"
#include "Paired.h"
#include "accounts/Records.h"
#include "core/Coding.h"
#include "core/CodingMemory.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QStringList>

#include <optional>

#include <simdjson.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace S = Components::Schemas;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowCount = 100000;

// A chart as varied as a firm's: names of one to six words of varied length in Arabic and most in English,
// several types, classes and IFRS lines, groups over their accounts, a few currencies and inactive accounts,
// ten siblings to a parent.
const QByteArray &chart() {
    static const QByteArray bytes = [] {
        const QStringList arabic = {u"حساب"_s,    u"الصندوق"_s, u"البنك"_s,    u"العربي"_s,  u"ذمم"_s,
                                    u"مدينة"_s,   u"شركة"_s,    u"النور"_s,    u"للتجارة"_s, u"والمقاولات"_s,
                                    u"مصاريف"_s,  u"رواتب"_s,   u"الموظفين"_s, u"عمان"_s,    u"الفرع"_s,
                                    u"الرئيسي"_s, u"إيجار"_s,   u"مستودع"_s,   u"الزرقاء"_s, u"مؤسسة"_s};
        const QStringList english = {u"Account"_s,     u"Cash"_s,     u"Bank"_s,     u"Arab"_s,
                                     u"Receivable"_s,  u"Company"_s,  u"Noor"_s,     u"Trading"_s,
                                     u"Contracting"_s, u"Expenses"_s, u"Salaries"_s, u"Staff"_s,
                                     u"Amman"_s,       u"Branch"_s,   u"Main"_s,     u"Rent"_s,
                                     u"Warehouse"_s,   u"Zarqa"_s,    u"Est."_s,     u"Office"_s};
        const auto name = [](const QStringList &words, int seed) {
            QStringList out;
            for (int i = 0, count = 1 + seed % 6; i < count; ++i)
                out.append(words[(seed / 3 + i * 7) % words.size()]);
            return out.join(u' ');
        };
        // Ids as the server makes them: unrelated to the code, all of one length.
        const auto idOf = [](int n) {
            return QString::number(quint32(n) * 2654435761u, 16).rightJustified(8, u'0');
        };
        const char *const types[] = {"general", "customer", "customer", "supplier",
                                     "bank",    "employee", "salesman"};
        const char *const classes[] = {"assets", "liabilities", "capital",
                                       "income", "expenses",    "fixedAssets"};
        const char *const lines[] = {"receivables", "payables",      "cash",
                                     "revenue",     "employeeCosts", "inventories"};
        const char *const currencies[] = {"JOD", "JOD", "JOD", "JOD", "USD", "EUR", "SAR"};
        QByteArray out = "[";
        for (int i = 0; i < rowCount; ++i) {
            if (i)
                out += ',';
            const int seed = i * 7919 % 100003;
            out += QStringLiteral(R"({"id":"%1","parentId":"%2","code":"%3","nameAr":"%4",)")
                       .arg(idOf(i), idOf(i / 10 + rowCount))
                       .arg(QString::number(1 + i % 7) + QString::number(100000 + i))
                       .arg(name(arabic, seed))
                       .toUtf8();
            if (i % 8)
                out += QStringLiteral(R"("nameEn":"%1",)").arg(name(english, seed / 2 + i)).toUtf8();
            out +=
                QStringLiteral(R"("type":"%1","class":"%2","isGroup":%3,"currency":"%4","isActive":%5,)"
                               R"("ifrsLine":"%6"})")
                    .arg(QLatin1String(types[seed % 7]), QLatin1String(classes[i / 1000 % 6]),
                         QLatin1String(i % 10 == 0 ? "true" : "false"), QLatin1String(currencies[seed % 7]),
                         QLatin1String(i % 23 ? "true" : "false"), QLatin1String(lines[i / 1000 % 6]))
                    .toUtf8();
        }
        out += "]";
        return out;
    }();
    return bytes;
}

long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The replies of one benchmark: what the program does between two of them, out of the timed part (the
// previous one's values are freed and the event loop turns; the reader's deferred work runs there), and the
// page faults of the timed parts.
class Replies {
public:
    explicit Replies(benchmark::State &state) : state(state), start(pageFaults()) {}
    ~Replies() {
        state.counters["faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
        state.SetBytesProcessed(int64_t(state.iterations()) * chart().size());
    }
    template <class T> void between(T &previous) {
        state.PauseTiming();
        faults += pageFaults() - start;
        previous = T();
        // Every side is a large reply to the program, which keeps its memory while replies follow
        // one another (the decode says so itself): none gives it back in the middle of a run.
        api::giveBackWhenIdle();
        QCoreApplication::processEvents();
        start = pageFaults();
        state.ResumeTiming();
    }

private:
    benchmark::State &state;
    long start;
    long faults = 0;
};

void plainParse(benchmark::State &state) {
    benchmark::DoNotOptimize(QJsonDocument::fromJson(chart())); // warm-up
    Replies replies(state);
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(chart());
        benchmark::DoNotOptimize(document);
        replies.between(document);
    }
}

void simdjsonParse(benchmark::State &state) {
    simdjson::dom::parser parser;
    benchmark::DoNotOptimize(parser.parse(chart().constData(), size_t(chart().size()), true)); // warm-up
    Replies replies(state);
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(chart().constData(), size_t(chart().size()), true).get(root))
            state.SkipWithError("not JSON");
        benchmark::DoNotOptimize(root);
        replies.between(root);
    }
}

// The same records built by hand straight from simdjson's DOM, checking nothing: what making the records'
// texts and lists costs by itself, the limit for any reader that makes these records.
QList<S::AccountInfo> buildByHand(simdjson::dom::parser &parser) {
    using namespace std::string_view_literals;
    QList<S::AccountInfo> accounts;
    simdjson::dom::array rows;
    if (parser.parse(chart().constData(), size_t(chart().size()), true).get(rows))
        return accounts;
    accounts.reserve(qsizetype(rows.size()));
    const auto text = [](simdjson::dom::element value) {
        const std::string_view bytes(value);
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    };
    const auto wire = [](auto &target, simdjson::dom::element value) {
        using E = std::remove_cvref_t<decltype(target)>;
        target = static_cast<E>(api::tableOf<E>().findUtf8(std::string_view(value)));
    };
    for (simdjson::dom::object row : rows) {
        S::AccountInfo &account = accounts.emplaceBack();
        for (const simdjson::dom::key_value_pair member : row) {
            const std::string_view key = member.key;
            if (key == "id"sv)
                account.id = text(member.value);
            else if (key == "parentId"sv)
                account.parentId = text(member.value);
            else if (key == "code"sv)
                account.code = text(member.value);
            else if (key == "nameAr"sv)
                account.nameAr = text(member.value);
            else if (key == "nameEn"sv)
                account.nameEn = text(member.value);
            else if (key == "type"sv)
                wire(account._type, member.value);
            else if (key == "class"sv)
                wire(account._class, member.value);
            else if (key == "isGroup"sv)
                account.isGroup = bool(member.value);
            else if (key == "currency"sv)
                account.currency = text(member.value);
            else if (key == "isActive"sv)
                account.isActive = bool(member.value);
            else if (key == "ifrsLine"sv)
                wire(account.ifrsLine.emplace(), member.value);
        }
    }
    return accounts;
}

void handBuilt(benchmark::State &state) {
    simdjson::dom::parser parser;
    benchmark::DoNotOptimize(buildByHand(parser)); // warm-up
    Replies replies(state);
    for (auto _ : state) {
        QList<S::AccountInfo> accounts = buildByHand(parser);
        if (accounts.size() != rowCount)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(accounts);
        replies.between(accounts);
    }
}

void decodeRecords(benchmark::State &state) {
    benchmark::DoNotOptimize(api::decodeJson<QList<S::AccountInfo>>(chart())); // warm-up
    Replies replies(state);
    for (auto _ : state) {
        QList<S::AccountInfo> accounts = api::decodeJson<QList<S::AccountInfo>>(chart());
        if (accounts.size() != rowCount)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(accounts);
        replies.between(accounts);
    }
}

// The decode beside one of its floors, the two in turn within every iteration (bench/Paired.h): timed one
// block after the other, a slow stretch of the machine met one case alone (the same work timed as two
// cases read 1.01 only when their repetitions were interleaved). Each side's values are freed and the
// event loop turns after it, untimed, as between two replies.
template <class Floor> void decodeBeside(benchmark::State &state, const char *floorName, Floor floor) {
    simdjson::dom::parser parser;
    benchmark::DoNotOptimize(floor(parser)); // warm-ups
    benchmark::DoNotOptimize(api::decodeJson<QList<S::AccountInfo>>(chart()));
    const auto between = [] {
        api::giveBackWhenIdle();
        QCoreApplication::processEvents();
    };
    bench::Paired sides;
    for (auto _ : state) {
        {
            std::optional<decltype(floor(parser))> floorMade;
            sides.time(0, [&] { floorMade = floor(parser); });
            if (!floorMade) {
                state.SkipWithError("the floor made nothing");
                return;
            }
            benchmark::DoNotOptimize(*floorMade);
        }
        between();
        {
            QList<S::AccountInfo> accounts;
            sides.time(1, [&] { accounts = api::decodeJson<QList<S::AccountInfo>>(chart()); });
            if (accounts.size() != rowCount) {
                state.SkipWithError("wrong row count");
                return;
            }
            benchmark::DoNotOptimize(accounts);
        }
        between();
        sides.endIteration(state);
    }
    sides.report(state, floorName, "decode");
}

void decodeBesideParse(benchmark::State &state) {
    decodeBeside(state, "simdjson parse", [&state](simdjson::dom::parser &parser) {
        simdjson::dom::element root;
        if (parser.parse(chart().constData(), size_t(chart().size()), true).get(root))
            state.SkipWithError("not JSON");
        return root;
    });
}

void decodeBesideHandBuilt(benchmark::State &state) {
    decodeBeside(state, "hand-built", [&state](simdjson::dom::parser &parser) {
        QList<S::AccountInfo> accounts = buildByHand(parser);
        if (accounts.size() != rowCount)
            state.SkipWithError("wrong row count");
        return accounts;
    });
}

BENCHMARK(plainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(simdjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(handBuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeBesideParse)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", bench::least);
BENCHMARK(decodeBesideHandBuilt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", bench::least);
} // namespace

int main(int argc, char **argv) {
    api::keepReplyMemory();           // as the program starts
    QCoreApplication app(argc, argv); // the program's main thread, with its event loop
    std::vector<std::string> defaults = bench::interleaved;
    defaults.push_back("--benchmark_min_time=0.2");
    bench::putDefaults(argc, argv, defaults);
    // The goals are of the paired runs; the cases timed alone give each one's own time and page faults.
    std::vector<RatioReporter::Ratio> ratios = bench::pairedRatios(
        "decodeBesideParse/manual_time", "simdjson parse", "decode", "decode / simdjson parse");
    for (RatioReporter::Ratio &ratio : bench::pairedRatios("decodeBesideHandBuilt/manual_time", "hand-built",
                                                           "decode", "decode / hand-built records"))
        ratios.push_back(std::move(ratio));
    ratios.insert(ratios.end(), {{"handBuilt", "simdjsonParse", "hand-built records / simdjson parse"},
                                 {"decodeRecords", "plainParse", "decode / Qt parse"},
                                 {"simdjsonParse", "plainParse", "simdjson parse / Qt parse"}});
    return bench::run(argc, argv, std::move(ratios), [] { chart(); }); // built once, before anything is timed
}
