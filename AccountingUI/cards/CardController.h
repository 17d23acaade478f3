// The base of the single-record card screens: pages of labelled fields and rows editors over a draft, and
// the four states (no record, showing, editing the shown record, editing a new record) with loading,
// stepping, saving, cancelling and deleting, their questions and the twin made for a language change.
//
// CardBase holds everything that does not depend on the record's types, with the signals and slots;
// CardController<View, Draft> adds the record, the draft and the card's typed operations.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingUI/cards/CardField.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/AnotherDocument.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <cstdlib>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QTabBar;

namespace kit {
class CompanyBooks;
}

namespace ui {

class CardBase : public ScreenController {
    Q_OBJECT

public:
    enum class Direction { first, previous, next, last };

    explicit CardBase(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);
    ~CardBase() override;

    const std::shared_ptr<kit::CompanyBooks> books;
    bool isEditing = false;
    bool isChanged = false;
    bool isRebuilt = false;
    int startPage = 0; // the page the view opens on: a fresh copy's is the one in view before
    QList<CardPage> pages;
    QList<QWidget *> pageViews;
    QTabBar *const tabs;
    QLabel *const place;

    // What every card supplies.
    virtual QList<CardPage> makePages();
    virtual QString deleteQuestion() const { return {}; } // empty: no delete command
    virtual void openList() {}
    virtual bool mayEdit() const { return true; }
    virtual CommandList moreCommands() { return {}; }
    virtual QList<QWidget *> extraViews() { return {}; }
    virtual void adjustFields(CardField &) {}

    bool isEditable() const { return !isBusy && mayEdit(); }
    CommandList commands() override;
    bool hasUnsavedChanges() const override { return isEditing && isChanged; }
    QString unsavedQuestion() const override;
    void cancelOperation() override;

    // The view, built once: on first show, or earlier when asked.
    void buildView();
    bool isViewBuilt() const { return built; }
    const CardPage &currentPage() const;
    // The page in view, or the one to open on before the view is built.
    int pageInView() const;
    QList<CardField *> allFields() const;
    static QList<CardField *> collectFields(const QList<CardPage> &pages);
    static QList<RowsEditor *> collectEditors(const QList<CardPage> &pages);
    QWidget *makePageView(const CardPage &page);
    void showPage();
    // The page of the field, -1 for none.
    int pageOf(const CardField *field) const;
    // The next page (+1) or the one before (-1), round the row, as the page keys turn them.
    void turnPage(int step);

    virtual QCoro::Task<void> loadFirst();
    void closeSuggestions();
    virtual void refreshFields();
    // The field being typed in: its line has the focus, or had it until an alert or popup took it.
    CardField *editedField() const;
    CardField *fieldFor(const QObject *control) const;
    QList<CardField *> editableControls() const;
    void focus(CardField *field);
    void moveFocus(int offset);
    // Puts the field's text into the draft; false when it was refused (shown unless quiet).
    bool commit(CardField *field, bool quietly);
    void chosen(CardField *field);

    virtual void markChanged();
    virtual QCoro::Task<void> newRecord();
    virtual void edit();
    void beginEditing();
    virtual QCoro::Task<void> cancelEditing();
    virtual QCoro::Task<void> saveCard();
    virtual QCoro::Task<void> deleteCard();
    virtual QCoro::Task<void> go(Direction direction);
    // "deleteLine": the first editor of the page with a selected line, else its first editor.
    void deleteLine();

protected:
    // The typed half, in CardController.
    virtual bool hasSaved() const = 0;
    virtual bool canCreate() = 0;
    // Puts the card's new draft in place; false when the card makes none.
    virtual bool useNewDraft() = 0;
    virtual void dropSaved() = 0;
    virtual void showSavedAgain() = 0;
    virtual QString placeOfSaved() const = 0;
    // Saves the field into the draft; true when the draft changed.
    virtual bool fieldChangedDraft(CardField &field) = 0;
    // Whether the draft would send anything other than the saved record; a new record always does.
    virtual bool differsFromSaved() = 0;
    virtual QCoro::Task<void> showNeighbour(Direction direction) = 0;
    virtual QCoro::Task<void> saveAndShow() = 0;
    virtual QCoro::Task<void> deleteShown() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void onBusyChange() override;

private:
    // The controls take input exactly while the card is editing and runs no job: what a save on its way
    // brings back replaces the draft, so keys typed meanwhile would vanish with it.
    void applyEditable();
    // The first load, leaving the keys on the card.
    QCoro::Task<void> opening();
    QCoro::Task<void> lastQuietly();
    QCoro::Task<void> stepJob(Direction direction);
    QCoro::Task<void> saveJob();
    QCoro::Task<void> deleteJob();
    QCoro::Task<bool> askUnsaved();
    void textEdited(CardField *field);
    void endEditing(CardField *field);
    void wire(CardField *field);
    // The user chose another page: it comes into view with the keys, where the user was on it.
    void pageChosen();
    QWidget *keysOnPage(int page) const;

    bool built = false;
    int shownPage = -1;
    QList<QPointer<QWidget>> pageSpots; // where the keys were on each page when it went out of view
    QList<KeptTyping> pageCarets;       // and the caret and selection of a field there
    bool refreshing = false;
    CardField *editing = nullptr;
};

// The server's step through a record list for the card's direction; every step enumeration has the four.
template <class Step> Step stepFor(CardBase::Direction direction) {
    switch (direction) {
    case CardBase::Direction::first:
        return Step::first;
    case CardBase::Direction::previous:
        return Step::previous;
    case CardBase::Direction::next:
        return Step::next;
    case CardBase::Direction::last:
        break;
    }
    return Step::last;
}

template <class View, class Draft> class CardController : public CardBase {
public:
    CardController(std::shared_ptr<kit::CompanyBooks> books, std::optional<View> saved, Draft draft,
                   QWidget *parent = nullptr)
        : CardBase(std::move(books), parent), draft(std::move(draft)), saved(std::move(saved)) {}

    Draft draft;
    std::optional<View> saved;

    virtual Draft draftFrom(const View &) { fail("every card has a draft"); }
    virtual std::optional<Draft> newDraft() { return std::nullopt; }
    virtual QCoro::Task<View> save() { fail("every card is saved"); }
    virtual QCoro::Task<View> neighbour(Direction) { fail("every card has neighbours"); }
    virtual QCoro::Task<void> remove(View) { co_return; }
    virtual QString placeText(const std::optional<View> &) const { return {}; }
    // A new card of the same class on the same books, with the card's own stored fields.
    virtual CardController *makeTwin() = 0;

    void show(const View &record) {
        saved = record;
        draft = draftFrom(record);
        isChanged = false;
        isEditing = false;
    }

    ScreenController *freshCopy() override {
        if (CardField *edited = editedField())
            commit(edited, false);
        CardController *twin = makeTwin();
        twin->draft = draft;
        twin->saved = saved;
        twin->isEditing = isEditing;
        twin->isChanged = isChanged;
        twin->isRebuilt = true;
        twin->startPage = pageInView();
        return twin;
    }

protected:
    [[noreturn]] static void fail(const char *why) { qFatal("%s", why); }

    bool hasSaved() const override { return saved.has_value(); }
    bool canCreate() override { return newDraft().has_value(); }
    bool useNewDraft() override {
        std::optional<Draft> fresh = newDraft();
        if (!fresh)
            return false;
        draft = std::move(*fresh);
        return true;
    }
    void dropSaved() override { saved.reset(); }
    void showSavedAgain() override {
        if (saved)
            show(View(*saved));
    }
    QString placeOfSaved() const override { return placeText(saved); }
    bool differsFromSaved() override { return !saved || !(draft == draftFrom(*saved)); }
    bool fieldChangedDraft(CardField &field) override {
        const Draft before = draft;
        field.save();
        return !(draft == before);
    }
    QCoro::Task<void> showNeighbour(Direction direction) override {
        QPointer<CardBase> self(this);
        View record = co_await neighbour(direction);
        if (!self)
            co_return;
        // Another record, from the page's top (readStep's rule: a coroutine template of the namespace would
        // not take a record type of a file's own).
        showFromTop(this);
        show(record);
    }
    QCoro::Task<void> saveAndShow() override {
        QPointer<CardBase> self(this);
        View record = co_await save();
        if (self)
            show(record);
    }
    QCoro::Task<void> deleteShown() override {
        if (saved) {
            View record = *saved;
            co_await remove(std::move(record));
        }
    }
};

} // namespace ui
