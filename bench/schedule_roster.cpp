// Filling the schedule roster from a year for 200 employees (73,200 days: day, person, shift, kind of day,
// times and minutes) beside building the same eight texts a day in a plain loop. Goal: at most 1.5 times
// the loop.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingUI/scheduling/ScheduleRosterController.h"
#include "Offscreen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

// Builds one row per person per day, person by person: 200 employees over the 366 days of the leap
// year 2024 give 73,200 rows in a fixed pattern, so both benchmarks read identical input.
QList<S::RosterDay> yearOf(int employees) {
    const kit::Day first = *kit::Day::fromIso(u"2024-01-01");
    QList<S::RosterDay> days;
    days.reserve(employees * 366);
    for (int person = 0; person < employees; ++person)
        for (int at = 0; at < 366; ++at) {
            S::RosterDay day;
            day.employeeId = u"e"_s + QString::number(person);
            day.code = u"3."_s + QString::number(person + 1);
            day.nameAr = u"موظف رقم %1"_s.arg(person);
            // Odd persons alone get an English name, so the name lookup meets both a present and
            // an absent one.
            if (person % 2)
                day.nameEn = u"Employee %1"_s.arg(person);
            const kit::Day on = first.addingDays(at);
            day.date = on.iso();
            day.shiftName = u"صباحي"_s;
            // Days 5, 12, 19 and so on are off; day 250 is off too (250 % 7 is 5) and also a
            // holiday.
            const bool off = at % 7 == 5;
            day.dayType = off ? u"off"_s : u"work"_s;
            if (at % 50 == 0)
                day.holiday = u"عطلة"_s;
            // An off day keeps its times and end date unset. A working night runs from 22:00 to
            // 06:00, 480 minutes, so it ends on the next date.
            if (!off) {
                day.startTime = u"22:00"_s;
                day.endDate = on.addingDays(1).iso();
                day.endTime = u"06:00"_s;
                day.minutes = 480;
            }
            days.append(std::move(day));
        }
    return days;
}

// Built on the first call and kept; a first call inside a timed loop would add the building to the
// figure.
const QList<S::RosterDay> &year() {
    static const QList<S::RosterDay> made = yearOf(200);
    return made;
}

std::shared_ptr<kit::CompanyBooks> books() {
    S::WorkspaceInfo workspace;
    workspace.id = u"w1"_s;
    S::CompanyInfo company;
    company.id = u"c1"_s;
    static const std::shared_ptr<kit::CompanyBooks> made =
        std::make_shared<kit::CompanyBooks>(nullptr, workspace, company, std::nullopt);
    return made;
}

void fillRoster(benchmark::State &state) {
    // Made before the loop, so its construction is not timed and later iterations refill the same
    // roster.
    ui::ScheduleRosterController roster(books());
    for (auto _ : state) {
        roster.showItems(year());
        benchmark::DoNotOptimize(roster.grid.rows);
    }
}

// A missing or unreadable date gives an empty text, as for the end of an off day.
QString shownDay(const std::optional<QString> &iso) {
    const std::optional<kit::Day> day = iso ? kit::Day::fromIso(*iso) : std::nullopt;
    return day ? day->shown() : QString();
}

// The same eight texts a day, written out by hand.
void plainLoop(benchmark::State &state) {
    const kit::Texts &t = kit::Texts::shared();
    for (auto _ : state) {
        QList<ui::Grid::Row> rows;
        rows.reserve(year().size());
        for (const S::RosterDay &day : year()) {
            // A holiday's name wins over the day type, as on day 250; a type without a translation
            // shows its raw word.
            const QString kind =
                day.holiday ? *day.holiday : t.find(u"schedule."_s + day.dayType).value_or(day.dayType);
            rows.append(
                ui::Grid::Row{{shownDay(day.date), day.code + u"  "_s + t.name(day.nameAr, day.nameEn),
                               day.shiftName, kind, day.startTime.value_or(QString()), shownDay(day.endDate),
                               day.endTime.value_or(QString()), QString::number(day.minutes)}});
        }
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(fillRoster)->Unit(benchmark::kMillisecond);
BENCHMARK(plainLoop)->Unit(benchmark::kMillisecond);

} // namespace

// The last argument is a callable that builds the shared year.
int main(int argc, char **argv) {
    return bench::runOffscreen(argc, argv, {{"fillRoster", "plainLoop", "roster / plain loop"}},
                               [] { year(); });
}
