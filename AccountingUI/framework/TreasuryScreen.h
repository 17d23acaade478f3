// What the treasury document screens (the receipt and payment vouchers, the cheque operations) share: the
// saved document and its draft, the right that lets it be typed, stepping through the saved ones, new,
// edit, cancel, void, approve and reload, and the commands every such screen offers. A screen says how it
// reads, voids and approves its kind on the server, what its lists and saves are, and how it shows itself.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingKit/drafts/OperationDraft.h"
#include "AccountingKit/drafts/VoucherDraft.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/OpeningCopy.h"
#include "AccountingUI/framework/Started.h"
#include "AccountingUI/framework/TypingScreen.h"
#include "cheques/Records.h"
#include "company/Records.h"
#include "treasury/Records.h"

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class CompanyBooks;
}

namespace ui {

class DateField;

template <class View, class Draft> class TreasuryScreen : public TypingScreen, public OpeningCopy {
public:
    // `editRight` is the right to type, save and start documents of the kind.
    TreasuryScreen(const std::shared_ptr<kit::CompanyBooks> &books, Draft draft, QString editRight,
                   QWidget *parent);

    const std::shared_ptr<kit::CompanyBooks> books;
    const QString editRight;
    Draft draft;
    std::optional<View> saved;
    bool isChanged = false;
    // A new document's number is on its way: a copy made meanwhile asks for it itself.
    bool isAskingNumber = false;
    std::optional<qint64> suggested;
    QList<Components::Schemas::BranchInfo> branches;
    kit::CodeSearch<Components::Schemas::CostCentreInfo> centres;
    DateField *const dateField;

    // Where the questions are answered; tests may replace them.
    std::function<QCoro::Task<bool>(QString message, QString destructive)> askConfirm;

    // The draft changed: the screen is marked changed, its totals shown again and its tab told.
    void markChanged();
    void takeField(QLineEdit *field) override;

    // ---- Screen
    bool hasUnsavedChanges() const override;
    QString unsavedQuestion() const override;
    // A saved document is remembered by its tab and found again when it is opened from elsewhere.
    std::optional<Place> place() const override;

    // The saved document takes the screen, read only.
    virtual void show(const View &view) = 0;
    // Every control shown again from the draft.
    virtual void showDraft() = 0;
    // The document's state: a saved one's, "Loading…" while the screen opens, else "New".
    virtual void showStatus() = 0;

    // ---- Commands
    // No job runs and the screen's opening has read what it shows: the document's own commands (save, new,
    // edit, print) take it, none before, as a loading screen has them.
    bool isSettled() const;
    bool mayPrint() const;
    // A saved document that Edit may open: one not voided.
    bool isSavedEditable() const;
    bool mayVoid() const;
    bool mayApprove() const;
    // A step through the saved documents of the kind, once the changes may go; a quiet one says nothing
    // when there is no document that way.
    QCoro::Task<void> goTo(Components::Schemas::TreasuryStep step, bool quiet);
    QCoro::Task<void> newDocument();
    QCoro::Task<void> cancelEditing();
    QCoro::Task<void> voidSaved();
    QCoro::Task<void> approveSaved();
    void edit();
    void openEntry();
    void openHistory();
    QCoro::Task<void> reload();

protected:
    // The text of the first active branch, for a new draft.
    static QString firstActiveBranch(const QList<Components::Schemas::BranchInfo> &branches);

    // Its first showing opens the screen under the input gate's opening wait (keys/OpeningInput.h): it reads
    // "Loading…", its commands as a busy screen has them, and what is given meanwhile reaches it once it has
    // opened. Its reads run as one busy job: the kind's own (`openingReads`), then, with no document given,
    // prepared or carried, the kind's newest; a new document starts where there is none. A copy of a screen
    // that had opened keeps what it carries.
    void openOnFirstShow();
    // Shown while editing with the keys nowhere on it nor on its bar, the date takes them, on the next turn;
    // shown again with the keys given back where the user left them (a tab shown again, the unlock, a list
    // left: the table with no cell open, a bar's button), they stay.
    void focusDateOnShow();
    // What the kind reads before anything shows (a voucher's default accounts).
    virtual QCoro::Task<void> openingReads() { return noWork(); }

    QCoro::Task<bool> mayDiscard();
    // The typed field taken into the draft before the screen is made again, where its text passes as typed
    // (no suggestion chosen); one that does not stays the field's typing, given to the copy's field with
    // the focus (giveFocusTo).
    void keepTyped();
    // The state a fresh copy of the screen starts from, the number proposed for a new document included;
    // made while this one opens, the copy opens as this one would have (OpeningCopy).
    void copyStateTo(TreasuryScreen &copy) const;
    // Whether the copy, which carries what this screen shows, asks for a new document's number this one was
    // waiting for.
    bool copyAsksNumber() const { return hasOpened && isAskingNumber; }

    // The commands every treasury document offers; a screen lists them in its order, with its own.
    struct SharedCommands {
        Command view, first, previous, next, last, preview, print, search, cancel, save, remove, edit, create,
            approve, deleteCheque, entry, history, refresh;
    };
    SharedCommands sharedCommands();

    // ---- What each kind says
    virtual QString documentKind() const = 0;
    virtual QString historyTitle() const = 0;
    // The draft of a new document takes the place of the old one.
    virtual void startDraft() = 0;
    // After a new document was started: its number is suggested, and what it offers loaded.
    virtual QCoro::Task<void> newStarted() = 0;
    virtual void editingStarted() {}
    virtual void openList(bool searching) = 0;
    virtual QCoro::Task<void> saveDocument() = 0;
    virtual void deleteLine() = 0;
    virtual QCoro::Task<QByteArray> savedPdf() = 0;
    virtual QCoro::Task<View> neighbour(Components::Schemas::TreasuryStep step,
                                        std::optional<QString> from) = 0;
    virtual QCoro::Task<View> savedAgain(QString id) = 0;
    virtual QCoro::Task<View> voidOnServer(View view, QString reason, std::optional<kit::Day> on) = 0;
    virtual QCoro::Task<View> approveOnServer(View view) = 0;
    // After the books were read again: what the screen keeps of its own is read again too.
    virtual QCoro::Task<void> reloadOwn() = 0;
    // A reload while typing, or of a new document, after its own lists were read again.
    virtual QCoro::Task<void> reloadTyped() = 0;

private:
    QCoro::Task<void> open();
    QCoro::Task<void> openingJob(bool readsNewest);
    // The kind's newest, once read, takes the screen; none of the kind leaves it as it is.
    QCoro::Task<void> showNewest(Started<View> newest);
    bool hasShown = false;
    // The opening's read of the newest document failed: a reload reads it again over the new document started
    // in its place, until the user starts one.
    bool missedNewest = false;
    QCoro::Task<void> step(Components::Schemas::TreasuryStep step, bool quiet);
    QCoro::Task<void> voidJob(QString reason, std::optional<kit::Day> on);
    QCoro::Task<void> approveJob();
    QCoro::Task<void> reloadAll();
};

extern template class TreasuryScreen<Components::Schemas::OperationView, kit::OperationDraft>;
extern template class TreasuryScreen<Components::Schemas::VoucherView, kit::VoucherDraft>;

} // namespace ui
