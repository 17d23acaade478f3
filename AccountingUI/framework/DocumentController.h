// What the trade document screens (invoices, orders, stock vouchers) share over the lines base: the stores
// and units they read (a screen that could not read them holds nothing open, NotOpened.h), the number the
// server proposes, the question before an unsaved draft goes, letting go of the keys before a new state
// shows, and the freshly built copy of a language switch. Beside
// it, the pieces any screen of one draft uses (a journal entry's too): the save command's start and the
// reading of a step through the saved documents.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AnotherDocument.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/DraftReads.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/NotOpened.h"
#include "AccountingUI/framework/OpeningCopy.h"
#include "AccountingUI/framework/Started.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "items/Records.h"

#include <QApplication>
#include <QPointer>

#include <functional>
#include <optional>

namespace ui {

class DocumentController : public LinesController, public OpeningCopy {
    Q_OBJECT

public:
    explicit DocumentController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);
    ~DocumentController() override;

    // The stores and units are read. Until then no document is started or saved, and F5 reads them again.
    bool isLoaded = false;
    QList<Components::Schemas::StoreInfo> stores;
    QList<Components::Schemas::ItemListInfo> units;
    // A copy holds the stores and units its original read and takes them as it opens, reading none.
    bool listsHanded = false;
    // The first load failed, and the line says why. A copy of such a screen says it again and reads when
    // asked (F5), as the line says, as its original would.
    bool openingFailed = false;
    std::optional<qint64> suggested; // the number the server proposes for a new document
    // That number is on its way: a copy made meanwhile asks it again, the answer ending with this screen.
    bool isAskingNumber = false;

    // Where the discard question is answered; tests may replace it.
    std::function<QCoro::Task<bool>(QString message, QString destructive)> askConfirm;

    bool hasUnsavedChanges() const override;
    // Escape while editing a saved document or a draft with something in it cancels the editing;
    // otherwise the screen goes back.
    void cancelOperation() override;

    // The screen's commands as it offers them: while its first load failed (`notOpened`) only "view" runs,
    // which reads again.
    CommandList offered(CommandList commands) const;

    // The item of the line being typed, else of the selected line; its card and its movement.
    virtual std::optional<QString> currentItemId() const = 0;
    void openLineItem();
    void showLineItemMovement();

    // Leaves editing once the unsaved draft may go: the saved document shows again, a new one makes way
    // for the kind's last saved one, or for another new one where there is none.
    QCoro::Task<void> cancelEditing();

protected:
    // What the shared flow asks of the screen.
    virtual bool hasSavedDocument() const = 0;
    virtual bool isDraftEmpty() const = 0;
    // The saved document no longer shown, before a new draft.
    virtual void forgetSaved() = 0;
    // The saved document on screen again, its draft rebuilt.
    virtual void showSavedAgain() = 0;
    // The kind's last saved document, nothing shown when there is none.
    virtual QCoro::Task<void> showLastQuietly() = 0;
    // A new document after the discard question.
    virtual QCoro::Task<void> startNew() = 0;

    // Voids the saved document on the server and shows it voided.
    virtual QCoro::Task<void> voidJob(QString reason) = 0;

    // "delete": the reason asked (the texts under `prefix`, the document's `number`), then voidJob with it
    // under the busy run, as long as the document is still `voidable`.
    QCoro::Task<void> askVoid(QString prefix, QString number, std::function<bool()> voidable, bool posted);

    // Shut while the first load failed.
    NotOpened notOpened;
    bool isQuiet = false; // the screen rewrites itself: edits that end meanwhile are not taken
    // The reads whose answers change the draft (a customer's defaults, a count's figures); a new draft
    // installed starts a new round of them.
    DraftReads draftReads;

    // True when nothing unsaved would be lost, or the user lets it go.
    QCoro::Task<bool> mayDiscard();
    // The job under the busy run once the unsaved draft may go; nothing while a job runs.
    QCoro::Task<void> runAfterDiscard(std::function<QCoro::Task<void>()> job);
    // Before a new document: after the discard question, nothing saved is shown and the screen edits,
    // with no proposed number yet. False when the user keeps the draft or the screen went.
    QCoro::Task<bool> beginNew();
    // The stores and the unit lists on their way, neither when the screen was handed them.
    struct StoresAndUnits {
        Started<QList<Components::Schemas::StoreInfo>> stores;
        Started<QList<Components::Schemas::ItemListInfo>> lists;
    };
    // Asks for the stores and the unit lists together; an opening starts its own reads beside them and
    // then takes them (takeStoresAndUnits).
    StoresAndUnits startStoresAndUnits();
    // The stores and units asked for into the screen; it is loaded once both are read. A failed read of
    // either is thrown, and the screen stays unloaded.
    QCoro::Task<void> takeStoresAndUnits(StoresAndUnits reads);
    // The first load, `job`, under the busy run (none while another job runs), reading the stores and units
    // first. False while they are unread: the failure stays on the message line with how to try again, and
    // no document is started over it.
    QCoro::Task<bool> firstLoad(std::function<QCoro::Task<void>()> job);
    // What "view" (F5) runs: `load` again while a failed first load left the stores and units unread,
    // else `list`.
    std::function<QCoro::Task<void>()> listOrLoad(std::function<QCoro::Task<void>()> list,
                                                  std::function<QCoro::Task<void>()> load);
    // The store of a new document: the last one's while it is active, else the user's own.
    std::optional<Components::Schemas::StoreInfo>
    storeForNew(const std::optional<Components::Schemas::StoreInfo> &last) const;
    // Before the screen shows a new state as a whole: the field being typed into lets go of the keys
    // without taking its text into the new draft.
    void letGoOfKeys();
    // Before a fresh copy is built: the field typed into is taken where its text passes as typed (no
    // suggestion chosen), but a typed code, which would need an item lookup, is left behind; a text left
    // is given to the copy's field with the focus (giveFocusTo).
    void takeTypingForCopy();
    // What a fresh copy carries over besides its draft and saved document; made while this screen opens,
    // the copy opens as this one would have (OpeningCopy).
    void carryInto(DocumentController *copy) const;
};

// The base of a screen class `Screen` showing one `saved` document or a `draft`: it answers the flow's
// questions about them.
template <class Screen> class DocumentScreen : public DocumentController {
public:
    using DocumentController::DocumentController;

protected:
    // The date field's day into the draft, by the rules of numberAfterNewDay (a number of another year
    // goes and one is proposed anew); false when the day is the one the draft had.
    bool takeTypedDay() {
        Screen &own = *static_cast<Screen *>(this);
        const kit::Day day = typedDay(own.dateField->text());
        const std::optional<kit::Day> before = own.draft.date;
        if (before == day)
            return false;
        own.draft.date = day;
        if (numberAfterNewDay(own.draft.number, before, day, own.saved.has_value(), suggested)) {
            showNumberForNewYear(own.numberField, own.draft.number, own.saved.has_value(), suggested);
            own.suggestNumber();
        }
        return true;
    }
    // The number field's number into the draft (typedNumber, `invalid` its code); an empty field shows
    // the proposal again.
    void takeTypedNumber(const QString &invalid) {
        Screen &own = *static_cast<Screen *>(this);
        const bool keeps = own.saved && keepsSavedNumber(own.saved->date, own.draft.date);
        own.draft.number = typedNumber(own.numberField->text(), keeps, suggested, invalid);
        if (!own.draft.number)
            own.numberField->setText(shownNumber(own.draft.number, suggested));
    }

    // The draft the screen shows from now on: what reads on their way bring for the one that goes is
    // dropped, and a save no longer waits for it.
    template <class Draft> void installDraft(Draft next) {
        static_cast<Screen *>(this)->draft = std::move(next);
        draftReads.renew();
    }

    // A number another document of the kind has is the number field's to mend.
    QLineEdit *refusedField(const kit::ServerError &error) const override {
        return error.code == u"document.numberTaken" ? screen().numberField : nullptr;
    }

    bool hasSavedDocument() const override { return screen().saved.has_value(); }
    bool isDraftEmpty() const override { return screen().draft.isEmpty(); }
    void forgetSaved() override { static_cast<Screen *>(this)->saved.reset(); }

private:
    const Screen &screen() const { return *static_cast<const Screen *>(this); }
};

// The input `make` gives for a save; none, with the fault on the message line and a beep, when it fails.
template <class Make>
auto inputOrBeep(ScreenController *screen, Make make) -> std::optional<decltype(make())> {
    try {
        return make();
    } catch (...) {
        screen->show(std::current_exception());
        QApplication::beep();
    }
    return std::nullopt;
}

// The save of `saveDraft` once the field being typed was taken.
template <class Screen, class Input>
QCoro::Task<void> sendDraft(Screen *screen, QCoro::Task<void> (Screen::*send)(Input),
                            std::function<void()> check) {
    QPointer<Screen> self(screen);
    if (!screen->isEditing || screen->isBusy)
        co_return;
    const std::optional<Input> input = inputOrBeep(screen, [screen, &check] {
        if (check)
            check();
        return screen->draft.input();
    });
    if (!input)
        co_return;
    const Input made = *input;
    const std::function<QCoro::Task<void>()> job = [self, send, made] {
        return self ? (self.data()->*send)(made) : noWork();
    };
    co_await screen->runBusy(job, ScreenController::WhileBusy::save);
}

// The save command of a screen editing one draft: the field being typed is taken first, then the draft
// makes its input (`check` may refuse it before), and `send` runs under the busy run with it. A save asked
// while the screen waits for what its draft still needs (a code's item, a customer's defaults, a count's
// figures) or keeps what the user gave runs in its turn after it, whichever way it was asked: those reads'
// waits keep it.
template <class Screen, class Input>
QCoro::Task<void> saveDraft(Screen *screen, QCoro::Task<void> (Screen::*send)(Input),
                            std::function<void()> check = {}) {
    QPointer<Screen> self(screen);
    if (InputGate::keepCommand(
            screen,
            [self, send, check] {
                if (self)
                    saveDraft(self.data(), send, check);
            },
            QStringLiteral("save")))
        co_return;
    const bool taken = co_await screen->commitEdited();
    if (!self || !taken || !screen->isEditing || screen->isBusy)
        co_return;
    // The field taken asked for what it brings (a customer's defaults): the save goes on once that is in,
    // ahead of what the user gives meanwhile.
    if (InputGate::keepRestAhead(
            screen,
            [self, send, check] {
                if (self)
                    sendDraft(self.data(), send, check);
            },
            QStringLiteral("save")))
        co_return;
    co_await sendDraft(screen, send, check);
}

// The number the server proposes for a new draft of its day, which `ask` gets, while the draft has no
// number of its own; an answer for a day the draft no longer has is dropped, and a failed one proposes
// nothing. The number field shows it unless it is being typed into (keepsTyping).
template <class Screen>
QCoro::Task<void> proposeNumber(Screen *screen, std::function<QCoro::Task<qint64>(kit::Day)> ask) {
    if (!screen->draft.number && screen->draft.date) {
        QPointer<Screen> self(screen);
        const kit::Day asked = *screen->draft.date;
        std::optional<qint64> next;
        screen->isAskingNumber = true;
        try {
            const qint64 answer = co_await ask(asked);
            next = answer;
        } catch (...) {
        }
        if (!self)
            co_return;
        screen->isAskingNumber = false;
        if (screen->draft.date != asked)
            co_return;
        screen->suggested = next;
    }
    showUnlessTyped(screen->numberField, screen->editedField(),
                    [screen] { screen->showHeader(screen->numberField); });
}

} // namespace ui
