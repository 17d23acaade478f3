// Decoding a large JSON list into records, beside the plain parse of the same bytes.
// Goal: decoding into records costs at most 1.5 times the plain parse.
#include "Ratio.h"
#include "accounts/Records.h"
#include "core/Coding.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace S = Components::Schemas;

namespace {

constexpr int rowCount = 100000;

const QByteArray &chart() {
    static const QByteArray bytes = [] {
        QByteArray out = "[";
        for (int i = 0; i < rowCount; ++i) {
            if (i)
                out += ',';
            out +=
                QStringLiteral(R"({"id":"acc-%1","parentId":"acc-%2","code":"%3","nameAr":"حساب رقم %1",)"
                               R"("nameEn":"Account %1","type":"customer","class":"assets","isGroup":false,)"
                               R"("currency":"JOD","isActive":true,"ifrsLine":"receivables"})")
                    .arg(i)
                    .arg(i / 10)
                    .arg(100000 + i)
                    .toUtf8();
        }
        out += "]";
        return out;
    }();
    return bytes;
}

void plainParse(benchmark::State &state) {
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(chart());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * chart().size());
}

void decodeRecords(benchmark::State &state) {
    for (auto _ : state) {
        QList<S::AccountInfo> accounts = api::decodeJson<QList<S::AccountInfo>>(chart());
        if (accounts.size() != rowCount)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(accounts);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * chart().size());
}

BENCHMARK(plainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeRecords)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("decodeRecords", "plainParse", "decode / plain parse");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
