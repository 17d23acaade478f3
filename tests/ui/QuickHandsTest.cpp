// Quick hands get what slow hands get: seeded scripts of gestures over the sale, the quotation, the counter,
// a stock voucher, a receipt, a journal entry, a cheque return, the employee card, a purchase and a stock
// transfer, each given slowly and quickly (QuickHands.h), must send the same requests and end on the same
// screen; where a read the script names fails and its refusal of what was given meanwhile came into view,
// quick hands are held to the script given slowly without the steps that refusal named. A script that differs
// fails the first time: none is given twice. The table holds seeds of each kind that pass, and seeds that
// show a known hole of the input gate, skipped with its name until it is mended. A wider sweep runs by hand
// (tests/ui/quick-sweep.sh splits it over processes):
//   ACCOUNTING_QUICK_SEEDS=100-199 [ACCOUNTING_QUICK_KINDS=sale,counter] ui_tests
//   --gtest_filter='QuickHandsSweep*'
// and one printed script alone, shortened at will:
//   ACCOUNTING_QUICK_STEPS="sale ar: code=0 tab qty=3 ^ save.key" ui_tests --gtest_filter='QuickHandsSweep*'
// (ACCOUNTING_QUICK_SHORTEN=1 shortens each failing one; ACCOUNTING_QUICK_REPEAT=20 gives each of them that
// many times, to see that the harness is steady; ACCOUNTING_QUICK_SLOW_TWICE=1 gives them slowly twice, so
// that what differs then is the harness's own.)
#include "ui/QuickHands.h"
#include "ui/UiSupport.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace quick_hands;

namespace {

struct Seeded {
    const char *kind;
    unsigned seed;
    const char *fault; // the hole it shows today; none when it passes
};

// The holes named are the gate's known ones, and those the sweep found, each with the shortest script a
// seed of it shortened to; a seed skipped for one runs again once it is mended.
const Seeded table[] = {
    {"sale", 1, nullptr},          {"sale", 2, nullptr},          {"sale", 6, nullptr},
    {"sale", 7, nullptr},          {"sale", 10, nullptr},         {"sale", 11, nullptr},
    {"sale", 14, nullptr},         {"sale", 5, nullptr},          {"sale", 8, nullptr},
    {"sale", 9, nullptr},          {"sale", 13, nullptr},         {"sale", 25, nullptr},
    {"sale", 26, nullptr},         {"quotation", 1, nullptr},     {"quotation", 2, nullptr},
    {"quotation", 8, nullptr},     {"quotation", 10, nullptr},    {"quotation", 11, nullptr},
    {"quotation", 12, nullptr},    {"quotation", 13, nullptr},    {"quotation", 6, nullptr},
    {"quotation", 9, nullptr},     {"quotation", 15, nullptr},    {"quotation", 17, nullptr},
    {"quotation", 21, nullptr},    {"counter", 2, nullptr},       {"counter", 3, nullptr},
    {"counter", 5, nullptr},       {"counter", 6, nullptr},       {"counter", 8, nullptr},
    {"counter", 9, nullptr},       {"counter", 10, nullptr},      {"counter", 7, nullptr},
    {"counter", 16, nullptr},      {"counter", 21, nullptr},      {"counter", 22, nullptr},
    {"counter", 24, nullptr},      {"counter", 27, nullptr},      {"counter", 30, nullptr},
    {"stockIn", 1, nullptr},       {"stockIn", 3, nullptr},       {"stockIn", 4, nullptr},
    {"stockIn", 5, nullptr},       {"stockIn", 6, nullptr},       {"stockIn", 7, nullptr},
    {"stockIn", 10, nullptr},      {"stockIn", 9, nullptr},       {"stockIn", 11, nullptr},
    {"stockIn", 13, nullptr},      {"stockIn", 17, nullptr},      {"stockIn", 30, nullptr},
    {"receipt", 1, nullptr},       {"receipt", 2, nullptr},       {"receipt", 3, nullptr},
    {"receipt", 4, nullptr},       {"receipt", 5, nullptr},       {"receipt", 6, nullptr},
    {"receipt", 7, nullptr},       {"journal", 1, nullptr},       {"journal", 2, nullptr},
    {"journal", 3, nullptr},       {"journal", 4, nullptr},       {"journal", 5, nullptr},
    {"journal", 6, nullptr},       {"journal", 7, nullptr},       {"journal", 14, nullptr},
    {"journal", 16, nullptr},      {"journal", 30, nullptr},      {"chequeReturn", 1, nullptr},
    {"chequeReturn", 2, nullptr},  {"chequeReturn", 3, nullptr},  {"chequeReturn", 4, nullptr},
    {"chequeReturn", 5, nullptr},  {"chequeReturn", 6, nullptr},  {"chequeReturn", 7, nullptr},
    {"chequeReturn", 20, nullptr}, {"chequeReturn", 25, nullptr}, {"employee", 1, nullptr},
    {"employee", 2, nullptr},      {"employee", 3, nullptr},      {"employee", 4, nullptr},
    {"employee", 5, nullptr},      {"employee", 6, nullptr},      {"employee", 7, nullptr},
    {"purchase", 1, nullptr},      {"purchase", 3, nullptr},      {"purchase", 6, nullptr},
    {"purchase", 8, nullptr},      {"purchase", 9, nullptr},      {"purchase", 12, nullptr},
    {"purchase", 15, nullptr},     {"purchase", 4, nullptr},      {"purchase", 7, nullptr},
    {"purchase", 10, nullptr},     {"purchase", 11, nullptr},     {"purchase", 14, nullptr},
    {"purchase", 23, nullptr},     {"purchase", 28, nullptr},     {"transfer", 1, nullptr},
    {"transfer", 2, nullptr},      {"transfer", 3, nullptr},      {"transfer", 4, nullptr},
    {"transfer", 9, nullptr},      {"transfer", 10, nullptr},     {"transfer", 12, nullptr},
    {"transfer", 5, nullptr},      {"transfer", 7, nullptr},      {"transfer", 11, nullptr},
    {"transfer", 13, nullptr},     {"transfer", 16, nullptr},     {"transfer", 24, nullptr},
    {"transfer", 30, nullptr},
};

class QuickHandsTest : public ::testing::TestWithParam<Seeded> {};

std::string seededName(const ::testing::TestParamInfo<Seeded> &info) {
    return std::string(info.param.kind) + "_" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, QuickHandsTest, ::testing::ValuesIn(table), seededName);

// With ACCOUNTING_QUICK_SHORTEN set, a failing script is given again shortened, as short as it still fails.
// Each failing script also says itself on one line of its own ("quick-hands differ: sale ar: ..."), and its
// shortest form ("quick-hands shortened: ..."), which a sweep collects.
void expectAlike(const Script &script) {
    const QString differ = differences(script);
    EXPECT_TRUE(differ.isEmpty()) << differ.toStdString();
    if (differ.isEmpty())
        return;
    std::cout << "quick-hands differ: " << written(script).toStdString() << std::endl;
    if (qEnvironmentVariableIsSet("ACCOUNTING_QUICK_SHORTEN")) {
        const Script shortest = shortened(script);
        std::cout << "quick-hands shortened: " << written(shortest).toStdString() << " (from "
                  << written(script).toStdString() << ')' << std::endl;
        ADD_FAILURE() << "shortened: " << differences(shortest).toStdString();
    }
}

} // namespace

// A script that differs once differs: it fails the first time.
TEST_P(QuickHandsTest, QuickHandsGetWhatSlowHandsGet) {
    if (GetParam().fault)
        GTEST_SKIP() << GetParam().fault;
    expectAlike(drawn(QString::fromLatin1(GetParam().kind), GetParam().seed));
}

// Scripts a sweep found and a mend made alike, each as it was shortened.
class QuickHandsScripts : public ::testing::TestWithParam<const char *> {};

INSTANTIATE_TEST_SUITE_P(
    Shortened, QuickHandsScripts,
    ::testing::Values(
        // A figure typed after two Tabs and a switch given while the item's look-up is
        // on its way goes where slow hands put it (the bonus), not one cell short of it.
        "purchase ar: code=1 tab tab language ^ qty=4 save.key ^ tabs",
        "sale ar: code=1 tab tab language ^ qty=4 save.key ^ tabs",
        "quotation ar: code=1 tab tab language ^ qty=4 save.key ^ tabs",
        // Keys and an Escape given while a cheque return saves meet the saved operation.
        "chequeReturn en: code=0 save.key return linefeed", "chequeReturn ar: code=9 save.key escape",
        // A switch given while Edit reads, before the Previous kept asks about the
        // changes, acts at once: the question asks over the copy, in the new language.
        "chequeReturn en: previous ^ edit code=10 previous language code=11",
        // The amount typed after the counter's Ctrl+S, during the look-up the save waits
        // for, goes into its final payment, and what follows its Return onto the screen.
        "counter ar: code=0 final.ahead=0 code=1 tab", "counter ar: code=3 tab qty=2 final.ahead=2 final.pay",
        "counter en: code=1 return final.ahead=0 final.ahead=2",
        // A Return kept behind F5's refresh of an entry, a voucher or a cheque return is refused for a code
        // the screen has not, and what was kept after it with it: held to slow hands, who met the refusal
        // before typing on.
        "journal ar: qty=10 list=3 qty=11", "receipt ar: click=10,2 qty=2 list=5 list=0",
        "chequeReturn ar: list=8 blank unknown tab qty=6",
        // An Escape kept as F5's list opens, the language switched meanwhile: the document, made again as it
        // comes back on top, has the keys where they were.
        "sale ar: list=10 language", "counter en: list=10 language",
        // A New kept for the list, handed to the document its Return opened, offers the toolbar's Save.
        "purchase ar: list=1 new save.button",
        // An Escape kept as a row's document is read through a switch leaves the document for the list.
        "stockIn ar: list=5 escape ^ save.f2 ^ save.f2 language",
        // A code typed into a cell, refused or not yet left, meets a switch: the copy's cell holds it as the
        // user's unsaved typing, with its reason beside it.
        "counter ar: qty=2 final.cancel next return language tab",
        "counter en: total=7,10 save.menu language language",
        "counter en: return new qty=0 save.menu ^ tab ^ lock.keys=10 ^ language code=3",
        "stockIn en: code=8 linefeed language previous text=7,11 language",
        // Typing not left when the lock comes stays typing through it: an Escape, a step or a save once
        // unlocked meets it as it would have before, the amount not yet formatted nor its account filled in.
        "chequeReturn ar: list=5 qty=5 lock list=0", "chequeReturn en: linefeed code=11 list=4 lock.keys=5",
        "journal ar: qty=11 field=10 list=3 code=5 lock.keys=7 next",
        "receipt en: qty=9 customer list=2 customer qty=3 lock.keys=1",
        // The table the keys were on when the lock came takes them back once unlocked.
        "chequeReturn ar: list=4 click=2,9 lock",
        // A step or a save landing while the program is locked leaves the keys where it leaves them in view.
        "receipt en: previous qty=3 ^ lock", "sale en: field=2 previous ^ lock",
        "chequeReturn en: code=6 save.button qty=6 ^ lock.keys=6",
        // An Escape kept behind F5's refresh of a voucher or a cheque return, the keys on its table with no
        // cell open, is given once its tab comes back to that table, and closes the tab as slowly.
        "chequeReturn en: blank list=10 tabs", "receipt en: click=7,7 list=6 tabs",
        // An Escape kept behind a cheque return's refresh asks about its changes as it is given: what was
        // kept after it (a code, a save) waits behind the question, as slowly.
        "chequeReturn ar: code=3 click=6,2 list=10 code=6", "chequeReturn ar: code=8 toolbar list=6 save.f2",
        // What is given behind a step, an Edit or a save before a switch meets the document the step shows,
        // before the copy is made; a page's tab clicked after the switch is the copy's same tab.
        "chequeReturn ar: previous next tab unknown language",
        "chequeReturn en: previous edit code=10 language", "counter ar: next text=2,9 language save.key",
        "counter en: fails=step.403 next save.key language previous", "employee ar: next page=10 language",
        "employee en: next page=9 language", "journal ar: click=6,11 next blank language unknown",
        "receipt ar: blank qty=8 previous tab language", "transfer en: toolbar previous tab language",
        "employee ar: next page=10 language page=8",
        // The switch taken in its turn behind a card's step goes on at once, before an Escape given after it.
        "employee en: tab next page.key=10 space=9 tab language code=11 ^ field=3 ^ tab escape",
        // Keys on the window's own controls behind a kept Edit go where Edit takes them: onto the card.
        "employee ar: tab next edit page.key=0", "employee en: tab next edit page.key=0",
        // A save that closed the open cell while its tab was away leaves the keys on the lines.
        "purchase ar: code=1 customer tab ^ tab tab language ^ qty=4 language save.key ^ tabs",
        // A new voucher's number on its way at a switch is shown on the copy.
        "transfer ar: previous edit save.menu click=5,9 ^ new space=5 ^ tabs language",
        // A read that kept input starts once the answers it was kept behind land, at the script's end (a
        // step a kept Next asks for, a code a kept click below the rows leaves), is dated by the step that
        // gave that input: its refusal names the steps kept after it, and those alone are waived.
        "counter ar: fails=step.403 list=3 next new",
        "purchase en: fails=step.403 language new previous blank",
        "quotation ar: code=3 total=8,11 blank text=5,5",
        // A refusal of the read F5 asked throws away the Escape given at once after it, the list step's
        // second half: held to slow hands giving that step's F5 alone.
        "chequeReturn en: fails=cheques.500 list=4", "chequeReturn ar: fails=cheques.500 list=10",
        // What was given while a cheque return's offered cheques were on their way is refused once they fail,
        // beside the reason; a save given once the refusal stood runs (its second, kept behind it, finds the
        // operation saved), and refuses nothing given.
        "chequeReturn ar: fails=cheques.500 previous edit save.button save.menu",
        "chequeReturn en: fails=cheques.500 new previous save.button",
        "chequeReturn en: fails=cheques.500 code=4 save.key save.menu edit code=10",
        "chequeReturn ar: fails=cheques.500 code=3 previous ^ text=2,5 edit toolbar save.button save.menu",
        // What was handed to a copy a switch made behind a step waits for the copy's opening: New runs there.
        "transfer en: toolbar previous language new", "stockIn en: toolbar list=4 language text=4,9",
        // A click below the rows kept behind a step lands on the table, though the step's word made the table
        // shorter meanwhile.
        "journal en: next blank", "receipt en: field=7 unknown next tab blank",
        // A refusal that comes into view between a step's presses (after the customer's field was clicked,
        // before its code was typed; after F5, before the Escape or Return on its list) refused the presses
        // kept before it alone: the rest of the step meets the screen as the refusal left it (the code typed
        // goes into the line's cell), held to slow hands whose first presses of that step go nowhere.
        "sale en: fails=code.500 code=10 space=7 click=2,9 new edit ^ customer qty=2",
        "quotation en: total=10,8 blank next ^ return ^ save.f2 ^ customer",
        "quotation ar: total=8,8 tab caption=2 ^ save.button ^ tabs ^ customer",
        "quotation en: qty=10 click=10,5 ^ escape ^ blank escape ^ list=8 space=1",
        // A refusal said again while the same words stand (the code refused once more beside its cell)
        // landed as the gate refused what it kept, not as its failure was let go: the click kept after the
        // let-go is among what it refused.
        "counter ar: new qty=4 return final.pay tab ^ field=1",
        // The refusal of a Save kept behind a step that found nothing further (its name begins the refusal)
        // is taken from the line alone, not with the "no more" said before it.
        "stockIn en: previous next save.button", "sale en: previous next save.button",
        // The counter's copy, whose opening takes its wait turns after the copy was made, shows its Save as
        // the user saw it until it has opened: a click on it then asks its final payment.
        "counter en: toolbar language save.button", "counter ar: final.cancel toolbar language save.button",
        // A refusal that lands between a click and the keys typed after it (a line's Total, the customer)
        // refuses the click kept: the keys meet the screen as the refusal left it, as slow hands' keys alone.
        "quotation ar: code=8 total=5,10 ^ tab ^ qty=0 ^ space=7 ^ tab ^ total=1,2",
        "counter ar: unknown text=7,5 ^ tab ^ escape ^ total=8,3",
        // A Save kept behind a step and refused in its turn leaves the word said before it in view.
        "purchase en: previous total=0,10 save.menu",
        // The keys on the toolbar at a switch: the copy's Save stands as the user saw it while it opens.
        "purchase ar: toolbar language save.menu", "sale ar: toolbar language save.menu",
        // A switch given behind an Escape kept as F5's list opens is taken in its turn on the counter the
        // Escape went back to, before the F2 given after it.
        "counter ar: list=8 language save.f2",
        // What is given while the serials are looked for after a save waits for their answer, and meets
        // what it said.
        "purchase en: list=5 edit save.f2 new unknown",
        // A click kept on a field its screen made again before the click was given (a voucher's header made
        // again with the stores it read) goes to the field made in its place.
        "transfer en: list=1 new caption=11 text=11,7",
        // A header field clicked is named by its place among all of the document's fields, so that quick and
        // slow hands click the same one though a landing (the customer's, a saved sale F5's list opens) shows
        // or hides another.
        "purchase ar: code=3 customer field=10", "counter en: final.cancel previous list=5 text=11,2",
        // A switch kept as the program's own turn behind a read that is refused stays in its turn: it is made
        // before what follows (the Next whose question then asks in the new language), and the refusal says
        // nothing of input not applied where the switch was all that was kept.
        "counter ar: fails=step.403 language next ^ language save.hangs=4",
        "sale ar: unknown next escape return ^ next ^ customer ^ language next",
        // A click kept on a field's text and handed to a switch's copy, laid out the other way, puts the
        // caret where it puts it on the field clicked, not at the text's other end.
        "chequeReturn en: previous edit field=8 ^ code=10 language",
        "chequeReturn ar: previous edit field=8 ^ code=10 language",
        // A number typed while its proposal is on its way stays as typed through the lock the proposal lands
        // under.
        "quotation en: save.menu new tab qty=7 ^ lock.keys=5",
        // A click given while the document a list's Return opened still opens, an Escape kept for it, is
        // aimed at the list slow hands met there once that Escape went back to it.
        "quotation ar: list=7 escape tab click=7,0", "quotation en: list=3 total=1,5 escape tab click=3,4",
        "sale ar: click=3,8 list=1 escape customer",
        // What is given while a saved order is read again as it comes back (the unlock) meets it as read.
        "quotation ar: list=3 edit save.hangs=1 customer",
        // Keys kept for a field the answer made read-only are said not applied, and refuse nothing: slow
        // hands' keys there go nowhere either (a customer clicked on the saved document a list's Return
        // read).
        "purchase en: qty=5 save.hangs=1 list=5 customer",
        // A code refused while the program is locked says its reason beside its cell once unlocked, as
        // refused a moment sooner.
        "stockIn ar: next list=0 code=5 tab toolbar ^ lock qty=2",
        "stockIn ar: qty=6 return ^ next ^ click=6,2 ^ lock.keys=3",
        "stockIn en: qty=8 save.f2 lock ^ linefeed ^ click=6,8 ^ tabs",
        "transfer ar: qty=1 tab ^ click=7,4 ^ blank ^ lock",
        // A refusal standing as the program was locked or another tab shown stands once back: it came into
        // view once, and names what its failure names, not the steps of a failure said before it.
        "counter ar: blank code=7 code=7 final.cancel toolbar final.pay lock.keys=5",
        "counter en: tab escape total=1,10 save.hangs=11 field=3 final.cancel lock",
        "counter ar: qty=7 save.hangs=4 list=3 click=3,0 final.cancel tabs",
        // Keys kept for a field the save's answer left read-only are not applied, as slow hands' keys there
        // are not: the word saying so refuses nothing given after them.
        "counter ar: fails=step.403 click=5,3 code=3 final.pay tab qty=8",
        // A click given while the invoice a list's Return opened over the counter still keeps the Escape
        // that leaves it meets the list that Escape goes back to, as slow hands met it.
        "counter ar: list=9 escape tab click=11,10",
        // The keys a Tab from a saved document's last field put on the window's top bar stay there through
        // a switch, as they do through two switches given at once (the second takes the first back).
        "receipt en: previous tab language language", "stockIn en: list=3 tab language language",
        // A code typed after a click below the lines and a switch goes into a new line on the copy too.
        "sale en: tab language blank language code=0",
        // What was given before a question asked only sometimes showed waits behind it: the Escape given at
        // once after the F5 that asked it (and a switch given after it), the keys and clicks kept behind the
        // Previous or Escape that asked it, given once it is answered (and refused beside a code they look up
        // that has no item), as slow hands give them after the answer.
        "quotation en: list=3 edit code=4 list=8",
        "quotation en: customer previous list=6 blank ^ blank list=11",
        "sale en: customer blank escape unknown tab ^ save.key escape",
        // What waited behind an answered question asks again, and what was kept after it waits behind that
        // one; a switch given before the question showed acted at once, kept input behind it or none.
        "sale en: code=9 click=2,4 escape code=11 click=11,2 ^ escape qty=6 ^ list=4 list=11",
        "quotation ar: customer next save.button previous language ^ tab escape",
        "receipt en: customer list=7 language previous language",
        // A switch given after a save kept for the copy still opening waits behind the save: its final
        // payment asks in the language the save was given in, as slowly.
        "counter ar: language save.key language",
        // A switch given while a switch's copy still opens is made at once: the supplier's field clicked
        // after it is the one of the copy in view, and the code typed there goes in where the click put it.
        "purchase en: language customer language customer qty=6",
        // A read whose failure the screen takes quietly (a copy's question whether held sales wait, a new
        // entry's proposed number) names none of the steps a refusal in view waives.
        "counter ar: fails=step.403 language next language click=0,10",
        "counter ar: fails=step.403 language tab previous qty=11",
        "counter ar: fails=step.403 language total=8,7 total=11,9",
        "counter en: fails=step.403 language previous code=11",
        "counter en: fails=step.403 language text=8,0 next previous ^ lock.keys=0",
        "journal ar: fails=step.500+number.403 language ^ previous next ^ lock",
        "journal en: fails=number.403 language qty=9 escape list=1",
        // Keys typed behind a step that is refused while a switch waits for it are refused on the copy.
        "counter ar: fails=step.403 next language total=8,7 total=11,9",
        // A refusal out of sight as it was made (the program locked) or after (F5's list over the document)
        // comes into view once: it names what its failure names, not the steps of a step refused before it.
        "transfer en: fails=step.500 previous ^ lock next caption=2 ^ lock",
        "sale en: fails=code.500+step.403 next ^ lock code=10 click=8,8 ^ space=1 list=6",
        // Keys and clicks given while a document's save is on its way meet the saved document, read only, or
        // the one a kept Edit opens, as given once the answer is on the screen.
        "receipt ar: previous edit tabs ^ return save.button qty=2",
        "stockIn ar: previous edit ^ save.button text=4,0", "stockIn ar: previous edit ^ save.key tab",
        "transfer ar: previous toolbar edit blank save.button unknown",
        // A refusal standing while F5's list is shown over its screen stands once back: no new refusal.
        "counter ar: qty=9 final.cancel blank final.cancel list=6",
        // A click the gate keeps right after another it kept is counted: the refusal landing after its press
        // names its step, held to slow hands whose click there goes nowhere.
        "counter ar: final.pay total=10,5 tab blank ^ total=3,8 ^ field=6 ^ click=3,7",
        "sale ar: code=4 code=7 linefeed ^ text=11,7 ^ click=8,11 ^ click=9,2",
        "transfer en: qty=10 save.menu ^ lock ^ save.menu ^ language save.menu ^ save.button ^ click=9,6 ^ "
        "click=8,2",
        "purchase ar: fails=step.403 next blank ^ click=4,3",
        // A code whose look-up a kept Tab started, refused, refuses nothing more: only that Tab's release was
        // kept after it; and of failures held together, the screen took what the last asked may name.
        "purchase en: fails=code.500+party.500 code=11 customer click=11,9 code=1 tab",
        "purchase en: fails=party.500 code=5 customer total=7,9 tab",
        // The employee card opens with the keys in its first field: a click on a field after a step and a
        // switch meets the copy as slowly.
        "employee ar: code=3 next language field=3",
        // A Tab on the bar kept behind a switch that waited for a save goes on along the bar made again.
        "employee ar: edit toolbar save.button language tab",
        // An Escape on the window's own bar during F5's reload is the voucher's, in its turn.
        "receipt ar: qty=1 toolbar tab tab list=4",
        "receipt ar: toolbar tab tab list=4 save.menu save.f2 tab",
        // A step refused with nothing given kept behind it refuses nothing: the gate's word said again
        // behind a later step's refusal names the steps kept behind that one alone.
        "purchase ar: fails=step.403 list=11 next field=9 previous next field=7 next next",
        "purchase en: qty=10 save.hangs=0 list=7 tab ^ return ^ new ^ tab tab",
        // A code's look-up refused with nothing kept refuses nothing: a refusal that comes into view later
        // (the Return's look-up of the same code, the refusal carried to a switch's copy) is not its own, and
        // names none of the steps given after it.
        "counter ar: fails=code.500 final.cancel code=7 tab ^ lock return blank ^ tab save.menu ^ code=5 "
        "qty=2",
        "transfer ar: qty=5 save.hangs=1 save.button language qty=9 ^ qty=7 ^ code=7 qty=4",
        // A click on a field's figures, given while the switch waits for the list's document, lands at the
        // same place of the text as slow hands' click on the copy, laid out the other way.
        "chequeReturn en: tab qty=10 list=9 language escape text=5,7 qty=0",
        // The changes question that quick hands met was asked by the first Previous they kept: what waited
        // behind it (F5's list, the second Previous) goes once it is answered and asks again.
        "receipt en: code=6 next text=7,9 previous list=2 previous blank ^ text=4,8 escape",
        // A click kept right after the Next whose giving asked its question met that question and went
        // nowhere, as slowly; the customer's code typed after it waited behind the question, and goes where
        // the keys were once it is answered.
        "sale en: customer next customer toolbar return",
        // A refusal whose words are in view at the next press before the gate's drop of what it kept was
        // read is one refusal, not one said again: it names what its own failure names, not the steps
        // after an earlier code refused with nothing kept.
        "sale ar: qty=4 save.hangs=9 qty=10 customer ^ qty=0 return ^ customer save.f2",
        // So too a code's look-up refused as the save took it, nothing kept behind it.
        "stockIn ar: total=8,7 save.hangs=4 return linefeed qty=2 ^ previous ^ linefeed save.key tab",
        // A click kept right after a Previous whose question then asks meets the question and goes nowhere;
        // the figure typed after it waits behind the question and goes into the cell the answer gives back.
        "stockIn ar: code=6 tab previous ^ total=9,0 return",
        // A customer's click refused between a step's presses, and a click given right after a save's
        // refusal, meet the screen as slowly (kept out while the harness missed such a refusal at times).
        "quotation en: click=5,4 qty=3 return qty=10 ^ previous ^ text=0,3 ^ customer",
        "quotation ar: qty=9 save.menu ^ tab ^ click=4,7 ^ total=7,9",
        // The counter's Ctrl+S given before the changes question showed waits behind it and asks the final
        // payment once the question is answered; a click given first behind it meets it, the figure after
        // the total's click waits behind it.
        "counter en: code=11 text=1,11 previous final.pay return",
        "counter en: code=11 tab next total=1,11 field=7 escape",
        // Keys typed before a question showed wait behind it, though slow hands answered it with them and met
        // it again; behind F5's question, through a switch given before it showed; and a Ctrl+S waiting
        // behind it saves once it is answered, its code refused before a click and the keys after it.
        "sale ar: list=11 new qty=0 new return new space=7 list=8",
        "sale ar: list=11 new qty=2 list=2 language click=7,6",
        "quotation ar: code=9 blank qty=0 new save.key ^ toolbar escape ^ blank ^ total=9,0",
        // A code refused again within F5's list, its look-up asked by the Tab given after the first refusal,
        // refuses the keys kept after that Tab; the Return's look-up after it, let go later, refuses none.
        "stockIn en: qty=7 tab new ^ text=8,3 ^ space=9 ^ previous tab ^ escape ^ list=11",
        // An Escape given behind a list's Return reaches the quotation it opened, which landed while locked.
        "quotation en: list=9 ^ escape ^ lock",
        // F5 given right after a Previous whose refusal came within it goes nowhere, as it does slowly (a new
        // key event made where the one before lay was once taken for that one going on to its parents).
        "quotation ar: fails=step.500 previous customer ^ list=7"));

TEST_P(QuickHandsScripts, QuickHandsGetWhatSlowHandsGet) {
    const std::optional<Script> script = read(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(script) << GetParam();
    expectAlike(*script);
}

TEST(QuickHandsSweep, TheSeedsOrTheScriptNamed) {
    const QString steps = qEnvironmentVariable("ACCOUNTING_QUICK_STEPS");
    const std::vector<unsigned> seeds = seedsAsked();
    if (steps.isEmpty() && seeds.empty())
        GTEST_SKIP() << "name ACCOUNTING_QUICK_SEEDS (17, 100-199) or ACCOUNTING_QUICK_STEPS";
    const int repeat = std::max(1, qEnvironmentVariableIntValue("ACCOUNTING_QUICK_REPEAT"));
    QStringList kinds = qEnvironmentVariable("ACCOUNTING_QUICK_KINDS").split(u',', Qt::SkipEmptyParts);
    if (kinds.isEmpty())
        kinds = kindNames();
    std::vector<std::pair<std::string, Script>> scripts;
    if (!steps.isEmpty()) {
        const std::optional<Script> script = read(steps);
        ASSERT_TRUE(script) << "not a script: " << steps.toStdString();
        scripts.emplace_back("the script given", *script);
    }
    for (const unsigned seed : seeds)
        for (const QString &kind : kinds)
            scripts.emplace_back(kind.toStdString() + " seed " + std::to_string(seed), drawn(kind, seed));
    for (const auto &[name, script] : scripts)
        for (int time = 0; time < repeat; ++time) {
            SCOPED_TRACE(name);
            expectAlike(script);
        }
}
