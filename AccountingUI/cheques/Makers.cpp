// The cheques family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/cheques/ChequeMonthController.h"
#include "AccountingUI/cheques/ChequeMovesController.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/cheques/ChequeRegisterController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// Five screen kinds share this maker, so the kind it is called with picks the work. Deposit is the
// chain's fall-through, not a test of its own: a further kind registered with this function must
// also get a branch here, or it opens as a deposit.
ScreenController *chequeOperation(const Books &books, ScreenKind kind) {
    using kit::ChequeWork;
    const ChequeWork work = kind == ScreenKind::endorsement    ? ChequeWork::endorsement
                            : kind == ScreenKind::chequeReturn ? ChequeWork::_return
                            : kind == ScreenKind::collection   ? ChequeWork::collection
                            : kind == ScreenKind::chequeStop   ? ChequeWork::stop
                                                               : ChequeWork::deposit;
    return new ChequeOperationController(books, work);
}

// The operation's own kind decides its screen (a clearing deposit is a deposit), whatever the text it was
// opened by.
QCoro::Task<ScreenController *> openChequeOperation(Books books, QString, QString id) {
    // books and id come in by value because the coroutine's frame has to own them across the wait.
    // No screen exists yet, so a read that throws reaches the caller with no controller left
    // behind.
    Components::Schemas::OperationView view = co_await books->operation(std::move(id));
    // Read from view before the next statement moves view into the controller.
    const kit::ChequeWork work = kit::chequeWork(view.kind);
    co_return new ChequeOperationController(books, work, std::move(view));
}

} // namespace

// Merges this family's entries into tables other families may also fill. QHash::insert lets the
// later entry win on an equal key, so a kind belongs to one family.
void addChequesMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Cheque operations, the register, a cheque's history and the month.
        {ScreenKind::deposit, chequeOperation},
        {ScreenKind::endorsement, chequeOperation},
        {ScreenKind::chequeReturn, chequeOperation},
        {ScreenKind::collection, chequeOperation},
        {ScreenKind::chequeStop, chequeOperation},
        {ScreenKind::cheques,
         [](const Books &books, ScreenKind) -> ScreenController * {
             // A maker of its own, because this controller's constructor takes a starting search
             // besides the books.
             return new ChequeRegisterController(
                 books, kit::ChequeSearch(Components::Schemas::ChequeDirection::issued));
         }},
        {ScreenKind::chequeMonth, screenOf<ChequeMonthController>},
        {ScreenKind::chequeMoves, screenOf<ChequeMovesController>},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Cheque operations.
        {u"chequeDeposit"_s, openChequeOperation},
        {u"chequeEndorsement"_s, openChequeOperation},
        {u"chequeReturn"_s, openChequeOperation},
        {u"chequeCollection"_s, openChequeOperation},
        {u"chequeStop"_s, openChequeOperation},
    });
}

} // namespace ui
