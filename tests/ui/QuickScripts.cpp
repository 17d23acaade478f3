// The quick hands' scripts: drawn from a seed, written as the text ACCOUNTING_QUICK_STEPS reads, read back.
#include "ui/QuickHands.h"

#include "ui/QuickKinds.h"

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace quick_hands {

namespace {

// ---- The gestures as text

struct Named {
    Gesture gesture;
    const char *name;
    bool hasArg;
    // Looked at only where hasArg is true: written() puts the second number after the first one's
    // comma, as in "click=0,4".
    bool hasArg2;
};

// Read both ways: by gesture when a script is drawn or written, by name when it is read back. A
// name must therefore be unique, hold no space or '=', and be neither "fails" nor "^", which
// read() takes for itself.
const Named names[] = {
    {Gesture::code, "code", true, false},
    {Gesture::unknownCode, "unknown", false, false},
    {Gesture::tab, "tab", false, false},
    {Gesture::enter, "return", false, false},
    {Gesture::linefeed, "linefeed", false, false},
    {Gesture::quantity, "qty", true, false},
    {Gesture::clickCell, "click", true, true},
    {Gesture::clickHeader, "field", true, false},
    {Gesture::clickCaption, "caption", true, false},
    {Gesture::clickBlank, "blank", false, false},
    {Gesture::clickSpace, "space", true, false},
    {Gesture::customer, "customer", false, false},
    {Gesture::saveKey, "save.key", false, false},
    {Gesture::saveF2, "save.f2", false, false},
    {Gesture::saveButton, "save.button", false, false},
    {Gesture::saveMenu, "save.menu", false, false},
    {Gesture::next, "next", false, false},
    {Gesture::previous, "previous", false, false},
    {Gesture::edit, "edit", false, false},
    {Gesture::create, "new", false, false},
    {Gesture::escape, "escape", false, false},
    {Gesture::finalPay, "final.pay", false, false},
    {Gesture::finalCancel, "final.cancel", false, false},
    {Gesture::language, "language", false, false},
    {Gesture::tabAway, "tabs", false, false},
    {Gesture::lock, "lock", false, false},
    {Gesture::pageTab, "page", true, false},
    {Gesture::pageKey, "page.key", true, false},
    {Gesture::toolbar, "toolbar", false, false},
    {Gesture::list, "list", true, false},
    {Gesture::lockKeys, "lock.keys", true, false},
    {Gesture::clickText, "text", true, true},
    {Gesture::clickTotal, "total", true, true},
    {Gesture::saveHangs, "save.hangs", true, false},
    {Gesture::finalAhead, "final.ahead", true, false},
    {Gesture::refresh, "f5", false, false},
};

// A gesture with no row gets the first one, so a new gesture needs its row above or its steps are
// written as "code".
const Named &named(Gesture gesture) {
    for (const Named &each : names)
        if (each.gesture == gesture)
            return each;
    return names[0];
}

} // namespace

QStringList kindNames() {
    QStringList all;
    for (const Kind &kind : kinds())
        all.append(QString::fromLatin1(kind.name));
    return all;
}

// Even seeds give an Arabic script, odd ones an English one. An unknown kind gives a script with
// no steps.
Script drawn(const QString &kindName, unsigned seed) {
    const Kind *kind = kindNamed(kindName);
    Script script{kindName, seed % 2 == 0, {}, {}};
    if (!kind)
        return script;
    // Each kind draws its own scripts from a seed (4 and the kind's place: the first four kinds' scripts are
    // those their seeds always named).
    const unsigned place = unsigned(kind - kinds().data());
    // The place is the kind's index in kinds(), so moving a kind in that list changes the scripts
    // its seeds draw.
    std::seed_seq mixed{seed, 4 + place};
    std::mt19937 random(mixed);
    const int count = std::uniform_int_distribution<int>(8, 20)(random);
    // Both ends are included, hence the size less one; the kind's list of steps must not be empty.
    std::uniform_int_distribution<size_t> pick(0, kind->drawn.size() - 1);
    for (int i = 0; i < count; ++i) {
        Step step{kind->drawn[pick(random)]};
        // Both arguments are drawn for every step, whether its gesture takes them or not, so the
        // draws that follow do not depend on the table's flags.
        step.arg = std::uniform_int_distribution<int>(0, 11)(random);
        step.arg2 = std::uniform_int_distribution<int>(0, 11)(random);
        step.letGo = std::uniform_int_distribution<int>(0, 3)(random) == 0;
        // The text leaves out an argument the gesture does not take, so it is zeroed here for the
        // script to equal the one read back.
        if (!named(step.gesture).hasArg)
            step.arg = 0;
        if (!named(step.gesture).hasArg2)
            step.arg2 = 0;
        script.steps.push_back(step);
    }
    // A third of the seeds make one of the kind's reads fail, or two, drawn apart so that the steps stay.
    std::seed_seq failSeed{seed, 4 + place, 41u};
    std::mt19937 failRandom(failSeed);
    // Of the nine values, 0 fails the kind's first read, 1 its second, if it has one, and 2 all of
    // them; 3 to 8 fail none.
    const int fails = std::uniform_int_distribution<int>(0, 8)(failRandom);
    for (size_t at = 0; at < kind->failing.size() && fails < 3; ++at)
        if (fails == 2 || size_t(fails) == at)
            script.failing.append(QString::fromLatin1(kind->failing[at].name));
    return script;
}

// For example "sale en: fails=code.500 code=3 ^ click=0,4", where "^" marks the step before it as
// let go.
QString written(const Script &script) {
    QStringList words{script.kind + (script.arabic ? u" ar:"_s : u" en:"_s)};
    if (!script.failing.isEmpty())
        words.append(u"fails="_s + script.failing.join(u'+'));
    for (const Step &step : script.steps) {
        const Named &name = named(step.gesture);
        QString word = QString::fromLatin1(name.name);
        if (name.hasArg)
            word += u'=' + QString::number(step.arg) +
                    (name.hasArg2 ? u',' + QString::number(step.arg2) : QString());
        words.append(word);
        if (step.letGo)
            words.append(u"^"_s);
    }
    return words.join(u' ');
}

// Gives nothing for fewer than two words, an unknown kind or an unknown gesture. Names after
// "fails=" are kept unchecked.
std::optional<Script> read(const QString &text) {
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2 || !kindNamed(words[0]))
        return std::nullopt;
    Script script{words[0], words[1].startsWith(u"ar"), {}, {}};
    for (qsizetype i = 2; i < words.size(); ++i) {
        if (words[i] == u"^") {
            // A "^" ahead of the first step has nothing to mark and is passed over.
            if (!script.steps.empty())
                script.steps.back().letGo = true;
            continue;
        }
        const QString name = words[i].section(u'=', 0, 0);
        if (name == u"fails") {
            script.failing = words[i].section(u'=', 1).split(u'+', Qt::SkipEmptyParts);
            continue;
        }
        const QStringList args = words[i].section(u'=', 1).split(u',', Qt::SkipEmptyParts);
        const Named *found = nullptr;
        for (const Named &each : names)
            if (name == QLatin1String(each.name))
                found = &each;
        if (!found)
            return std::nullopt;
        // A missing argument, or one that is no number, reads as 0: "click=2" clicks with 2 and 0.
        script.steps.push_back({found->gesture, int(args.value(0).toInt()), int(args.value(1).toInt())});
    }
    return script;
}

// "3,7-9" gives 3, 7, 8 and 9. The variable unset or empty gives no seeds, as does a range whose
// end is below its start.
std::vector<unsigned> seedsAsked() {
    std::vector<unsigned> seeds;
    const QString asked = qEnvironmentVariable("ACCOUNTING_QUICK_SEEDS");
    for (const QString &part : asked.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(u'-');
        const unsigned from = ends.value(0).toUInt();
        const unsigned to = ends.size() > 1 ? ends[1].toUInt() : from;
        for (unsigned seed = from; seed <= to; ++seed)
            seeds.push_back(seed);
    }
    return seeds;
}

} // namespace quick_hands
