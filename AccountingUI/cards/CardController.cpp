#include "AccountingUI/cards/CardController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FittingGrid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/NothingFurther.h"
#include "AccountingUI/framework/OpeningRead.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

QCoro::Task<void> done() {
    co_return;
}

bool isNotFound(const kit::ServerError &error) {
    return error.code == u"notFound";
}

// Ctrl+PageDown and Ctrl+PageUp turn the card's pages from wherever the keys are on it, as a tab widget's
// do (Ctrl+Tab is the window's tabs'), ahead of the control in focus: a table would page its rows with
// them, a choice step its value.
class PageKeys final : public QObject {
public:
    explicit PageKeys(CardBase *card) : QObject(card), card(card) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        if (key->key() != Qt::Key_PageDown && key->key() != Qt::Key_PageUp)
            return false;
        card->turnPage(key->key() == Qt::Key_PageDown ? +1 : -1);
        return true;
    }

private:
    CardBase *card;
};

QLabel *fieldLabel(const QString &key) {
    auto *label = new QLabel(kit::text(key));
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

CardBase::CardBase(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), tabs(new QTabBar(this)), place(new QLabel) {
    // Owned by the card: a card of one page never lays its page selector out.
    tabs->hide();
    place->setTextFormat(Qt::PlainText);
    place->setForegroundRole(QPalette::PlaceholderText);
    ownUnplaced(this, {place}); // a card without a place line lays none out
}

CardBase::~CardBase() {
    // Controls are about to go with the view; nothing may commit into the draft meanwhile.
    refreshing = true;
    for (CardField *field : allFields())
        if (QLineEdit *line = field->lineEdit()) {
            line->removeEventFilter(this);
            field->keyWidget()->removeEventFilter(this);
        }
}

QList<CardPage> CardBase::makePages() {
    qFatal("every card has fields");
}

QString CardBase::unsavedQuestion() const {
    return t(u"card.unsaved");
}

CommandList CardBase::commands() {
    QPointer<CardBase> self(this);
    auto notBusy = [self] { return self && !self->isBusy; };
    auto task = [self](auto body) {
        return [self, body]() -> QCoro::Task<void> { return self ? body(self.data()) : done(); };
    };
    auto step = [task](Direction direction) {
        return task([direction](CardBase *card) { return card->go(direction); });
    };
    using D = DocumentCommand;
    CommandList list;
    Command view = documentCommand(D::view, notBusy, task([](CardBase *card) {
                                       card->openList();
                                       return done();
                                   }));
    view.key = functionKey(5);
    list.append(view);
    list.append(documentCommand(D::first, notBusy, step(Direction::first)));
    list.append(documentCommand(D::previous, notBusy, step(Direction::previous)));
    list.append(documentCommand(D::next, notBusy, step(Direction::next)));
    list.append(documentCommand(D::last, notBusy, step(Direction::last)));
    list.append(std::nullopt);
    list.append(documentCommand(D::search, notBusy, view.run));
    list.append(documentCommand(
        D::cancel, [self] { return self && !self->isBusy && self->isEditing; },
        task([](CardBase *card) { return card->cancelEditing(); })));
    list.append(documentCommand(
        D::save, [self] { return self && !self->isBusy && self->mayEdit() && self->isEditing; },
        task([](CardBase *card) { return card->saveCard(); })));
    auto onShown = [self] {
        return self && !self->isBusy && self->mayEdit() && !self->isEditing && self->hasSaved();
    };
    if (!deleteQuestion().isEmpty())
        list.append(
            documentCommand(D::remove, onShown, task([](CardBase *card) { return card->deleteCard(); })));
    list.append(documentCommand(D::edit, onShown, task([](CardBase *card) {
                                    card->edit();
                                    return done();
                                })));
    if (canCreate())
        list.append(documentCommand(
            D::create, [self] { return self && !self->isBusy && self->mayEdit(); },
            task([](CardBase *card) { return card->newRecord(); })));
    list.append(moreCommands());
    Command line{.id = u"deleteLine"_s, .icon = u"minus"_s, .key = functionKey(4), .inToolbar = false};
    line.isEnabled = [self] {
        return self && !self->isBusy && self->isEditing && !self->currentPage().editors.isEmpty();
    };
    line.run = task([](CardBase *card) {
        card->deleteLine();
        return done();
    });
    list.append(line);
    return list;
}

void CardBase::deleteLine() {
    const QList<std::shared_ptr<RowsEditor>> &editors = currentPage().editors;
    if (editors.isEmpty())
        return;
    for (const auto &editor : editors) {
        const int row = editor->grid.selectedRow();
        if (row >= 0 && row < editor->grid.rows.size()) {
            editor->removeRow();
            return;
        }
    }
    editors.front()->removeRow();
}

void CardBase::cancelOperation() {
    if (isEditing && (hasSaved() || isChanged)) {
        cancelEditing();
        return;
    }
    ScreenController::cancelOperation();
}

// The view

int CardBase::pageInView() const {
    return built ? tabs->currentIndex() : startPage;
}

const CardPage &CardBase::currentPage() const {
    static const CardPage none;
    if (pages.isEmpty())
        return none;
    return pages[std::clamp(tabs->currentIndex(), 0, int(pages.size()) - 1)];
}

QList<CardField *> CardBase::collectFields(const QList<CardPage> &pages) {
    QList<CardField *> fields;
    for (const CardPage &page : pages)
        for (const QList<FieldRef> &row : page.rows)
            for (const FieldRef &field : row)
                fields.append(field.get());
    return fields;
}

QList<RowsEditor *> CardBase::collectEditors(const QList<CardPage> &pages) {
    QList<RowsEditor *> editors;
    for (const CardPage &page : pages)
        for (const auto &editor : page.editors)
            editors.append(editor.get());
    return editors;
}

QList<CardField *> CardBase::allFields() const {
    return collectFields(pages);
}

QWidget *CardBase::makePageView(const CardPage &page) {
    qsizetype widest = 1;
    for (const QList<FieldRef> &row : page.rows)
        widest = std::max(widest, row.size());
    QWidget *gridView = nullptr;
    if (!page.rows.isEmpty()) {
        // Each row's captions and fields, made once and put in every arrangement.
        QList<QWidget *> lines;
        QList<QList<std::pair<QLabel *, QWidget *>>> cells;
        for (const QList<FieldRef> &row : page.rows) {
            QList<std::pair<QLabel *, QWidget *>> made;
            for (const FieldRef &field : row)
                made.append({fieldLabel(field->label), field->makeView()});
            cells.append(made);
            QFrame *line = nullptr;
            if (row.isEmpty()) {
                line = new QFrame;
                line->setFrameShape(QFrame::HLine);
                line->setFrameShadow(QFrame::Sunken);
            }
            lines.append(line);
        }
        gridView = new QWidget;
        auto *fitting = new FittingGrid(gridView);
        // The fields of a row side by side, and in a view too narrow for them, so many to a line as fit.
        for (int across = int(widest); across >= 1; --across) {
            QGridLayout *grid = fitting->addArrangement();
            grid->setVerticalSpacing(9);
            grid->setHorizontalSpacing(10);
            QList<int> labelWidths(across, 0);
            int line = 0;
            for (qsizetype r = 0; r < cells.size(); ++r) {
                const QList<std::pair<QLabel *, QWidget *>> &row = cells[r];
                if (lines[r]) {
                    fitting->put(grid, lines[r], line++, 0, 1, 2 * across);
                    continue;
                }
                for (qsizetype first = 0; first < row.size(); first += across, ++line) {
                    const int count = int(std::min<qsizetype>(across, row.size() - first));
                    // A short line's spare columns go to the field that wants the most room: one showing a
                    // name beside its code, else the widest by its hint, the last of equals.
                    const auto wants = [&](qsizetype i) {
                        return page.rows[r][i]->accountField() ? QWIDGETSIZE_MAX
                                                               : row[i].second->sizeHint().width();
                    };
                    qsizetype roomy = first + count - 1;
                    for (qsizetype i = first; i < roomy; ++i)
                        if (wants(i) > wants(roomy))
                            roomy = i;
                    int column = 0;
                    for (qsizetype i = first; i < first + count; ++i) {
                        const int span = i == roomy ? 1 + across - count : 1;
                        labelWidths[column] = std::max(labelWidths[column], row[i].first->sizeHint().width());
                        fitting->put(grid, row[i].first, line, 2 * column, 1, 1,
                                     Qt::AlignLeading | Qt::AlignVCenter);
                        fitting->putField(grid, row[i].second, line, 2 * column + 1, 1, 2 * span - 1);
                        column += span;
                    }
                }
            }
            for (int i = 0; i < across; ++i) {
                grid->setColumnMinimumWidth(2 * i, labelWidths[i] + 6);
                grid->setColumnStretch(2 * i, 0);
                // Equal shares: the fields of full lines get equal widths.
                grid->setColumnStretch(2 * i + 1, 1);
            }
        }
    }
    if (page.editors.isEmpty())
        return gridView ? gridView : new QWidget;
    auto *view = new QWidget;
    auto *stack = new QVBoxLayout(view);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    if (gridView)
        stack->addWidget(gridView);
    for (const auto &editor : page.editors)
        stack->addWidget(editor->makeView());
    return view;
}

void CardBase::wire(CardField *field) {
    QPointer<CardBase> self(this);
    if (QLineEdit *line = field->lineEdit()) {
        line->installEventFilter(this);
        if (QWidget *keys = field->keyWidget(); keys != line)
            keys->installEventFilter(this); // a typed suggestion commits on Tab, Return and a click away
        connect(line, &QLineEdit::textEdited, this, [this, field] { textEdited(field); });
    }
    if (QComboBox *box = field->comboBox()) {
        if (box->isEditable()) {
            connect(box, &QComboBox::activated, this, [self, field] {
                if (self && self->isBusy) {
                    field->load(); // no choice is taken while a job runs
                    return;
                }
                // Commits on the next turn, once the box has put the chosen text in its line.
                QTimer::singleShot(0, self, [self, field] {
                    if (!self || !self->isEditing)
                        return;
                    self->commit(field, false);
                    self->markChanged();
                });
            });
        } else {
            connect(box, &QComboBox::activated, this, [this, field] { chosen(field); });
        }
    }
    if (AccountField *account = field->accountField())
        account->onPick = [self] {
            if (self)
                self->moveFocus(+1);
        };
}

void CardBase::buildView() {
    if (built)
        return;
    built = true;
    pages = makePages();
    for (CardField *field : allFields())
        wire(field);
    QPointer<CardBase> self(this);
    for (RowsEditor *editor : collectEditors(pages)) {
        editor->owner = this;
        editor->onChange = [self] {
            if (self)
                self->markChanged();
        };
    }
    // One page: its only editor, or its tall ones, take the free height.
    QList<RowsEditor *> stretching;
    if (pages.size() == 1) {
        const auto &editors = pages.front().editors;
        for (const auto &editor : editors)
            if (editors.size() == 1 || editor->isTall)
                stretching.append(editor.get());
    }
    for (const CardPage &page : std::as_const(pages))
        pageViews.append(makePageView(page));
    for (const CardPage &page : std::as_const(pages))
        tabs->addTab(kit::text(page.title));
    tabs->setCurrentIndex(std::clamp(startPage, 0, std::max(0, int(pages.size()) - 1)));
    tabs->setVisible(pages.size() >= 2);
    pageSpots.resize(pages.size());
    pageCarets = QList<KeptTyping>(pages.size(), KeptTyping(nullptr));
    connect(tabs, &QTabBar::currentChanged, this, [this] { pageChosen(); });

    QList<QWidget *> views = extraViews();
    if (pages.size() >= 2) {
        auto *selector = new QWidget;
        auto *row = new QHBoxLayout(selector);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(tabs);
        row->addStretch(1);
        views.append(selector);
    }
    views.append(pageViews);
    auto *bottom = new QWidget;
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->setSpacing(8);
    bottomRow->addWidget(message, 1);
    bottomRow->addWidget(place);
    views.append(bottom);
    auto *filler = new QWidget;
    // The free height goes to the filler, or to the editors that stretch.
    if (stretching.isEmpty())
        filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    else
        filler->setFixedHeight(0);
    views.append(filler);
    QWidget *stack = makeFormStack(views);
    auto *column = static_cast<QVBoxLayout *>(stack->layout());
    for (RowsEditor *editor : stretching) {
        editor->grid.scroll()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (QWidget *editorView = editor->grid.scroll()->parentWidget())
            if (auto *inner = qobject_cast<QVBoxLayout *>(editorView->layout()))
                inner->setStretch(1, 1);
    }
    if (!stretching.isEmpty())
        column->setStretchFactor(pageViews.front(), 1);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(stack);
    if (pages.size() >= 2) {
        auto *keys = new PageKeys(this);
        installEventFilter(keys);
        for (QWidget *each : findChildren<QWidget *>())
            if (each->focusPolicy() != Qt::NoFocus)
                each->installEventFilter(keys);
    }
    showPage();
    refreshFields();
    // The initial load starts on the next turn, once the window is up to take the focus.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->opening();
    });
}

QCoro::Task<void> CardBase::opening() {
    QPointer<CardBase> self(this);
    co_await loadFirst();
    // Opened on a record shown, not edited, the card has the keys all the same: in the first field of its
    // page, as a new record's editing puts them, never nowhere until a click. A copy takes the keys where
    // the card it stands for had them.
    if (!self || isRebuilt || !isVisible() || window()->focusWidget())
        co_return;
    if (shownPage >= 0 && shownPage < pageViews.size())
        if (QWidget *first = keysOnPage(shownPage); first && first != tabs) {
            if (CardField *field = fieldFor(first))
                focus(field);
            else
                focusInView(first, Qt::TabFocusReason);
        }
}

void CardBase::showPage() {
    const int chosenPage = tabs->currentIndex();
    shownPage = chosenPage < 0 ? 0 : chosenPage;
    for (int i = 0; i < pageViews.size(); ++i)
        pageViews[i]->setVisible(i == shownPage);
}

int CardBase::pageOf(const CardField *field) const {
    for (int page = 0; page < pages.size(); ++page)
        for (const QList<FieldRef> &row : pages[page].rows)
            for (const FieldRef &each : row)
                if (each.get() == field)
                    return page;
    return -1;
}

QWidget *CardBase::keysOnPage(int page) const {
    const auto takesKeys = [this, page](const QWidget *widget) {
        return widget && pageViews[page]->isAncestorOf(widget) && widget->isVisibleTo(pageViews[page]) &&
               widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    };
    if (QWidget *spot = pageSpots.value(page); takesKeys(spot))
        return spot;
    for (const QList<FieldRef> &row : pages[page].rows)
        for (const FieldRef &field : row)
            if (field->lineEdit() && field->kind.value != CardField::Kind::fixed)
                return field->lineEdit();
    // A page of lines only: its first control that takes Tab.
    for (QWidget *next = pageViews[page]->nextInFocusChain(); next && next != pageViews[page];
         next = next->nextInFocusChain())
        if (takesKeys(next))
            return next;
    return tabs;
}

void CardBase::turnPage(int step) {
    const int count = tabs->count();
    if (!built || count < 2)
        return;
    tabs->setCurrentIndex((tabs->currentIndex() + step + count) % count);
}

void CardBase::pageChosen() {
    const int chosen = tabs->currentIndex();
    if (chosen < 0 || chosen >= pageViews.size()) {
        showPage();
        return;
    }
    if (QWidget *had = QApplication::focusWidget();
        shownPage >= 0 && shownPage < pageViews.size() && had && pageViews[shownPage]->isAncestorOf(had)) {
        pageSpots[shownPage] = had;
        const CardField *field = fieldFor(had);
        pageCarets[shownPage] = KeptTyping(field ? field->lineEdit() : qobject_cast<QLineEdit *>(had));
    }
    // The chosen page comes into view before the other goes, and takes the keys: leaving the field being
    // typed for it is the user's move, which takes the typing into the draft as a click elsewhere does.
    // Hidden with the keys in it, the field would keep its typing unseen, for the next field's redraw to
    // show the draft's value over, and Qt would hand the keys to the window's next widget (the trail's Back).
    pageViews[chosen]->setVisible(true);
    QWidget *spot = keysOnPage(chosen);
    if (CardField *field = fieldFor(spot); field && field->lineEdit() == spot)
        focus(field);
    else
        focusInView(spot, Qt::TabFocusReason);
    // Back where the user left it, the keys go on from the caret and over the selection as they were.
    if (spot == pageSpots.value(chosen))
        pageCarets[chosen].restore();
    // The focus did not leave the field (the window is not active): its edit ends all the same.
    if (CardField *left = editedField(); left && pageOf(left) != chosen)
        endEditing(left);
    showPage();
}

void CardBase::showEvent(QShowEvent *event) {
    buildView();
    ScreenController::showEvent(event);
}

void CardBase::hideEvent(QHideEvent *event) {
    closeSuggestions();
    ScreenController::hideEvent(event);
}

// Field editing

void CardBase::closeSuggestions() {
    for (CardField *field : allFields())
        if (AccountField *account = field->accountField())
            account->popup->hide();
}

CardField *CardBase::fieldFor(const QObject *control) const {
    if (!control)
        return nullptr;
    for (CardField *field : allFields())
        if (field->control == control || field->lineEdit() == control)
            return field;
    return nullptr;
}

CardField *CardBase::editedField() const {
    return editing;
}

QList<CardField *> CardBase::editableControls() const {
    QList<CardField *> controls;
    for (const QList<FieldRef> &row : currentPage().rows)
        for (const FieldRef &field : row)
            if (field->lineEdit() && field->kind.value != CardField::Kind::fixed)
                controls.append(field.get());
    return controls;
}

void CardBase::focus(CardField *field) {
    QLineEdit *line = field->lineEdit();
    if (!line)
        return;
    focusInView(line, Qt::TabFocusReason);
    line->selectAll();
}

void CardBase::refreshFields() {
    if (!built)
        return;
    closeSuggestions();
    QPointer<QLineEdit> hadKeys;
    if (CardField *field = editedField()) {
        // Ending the edit commits nothing: the fields are about to show the draft.
        refreshing = true;
        if (field->lineEdit()->hasFocus()) {
            hadKeys = field->lineEdit();
            field->lineEdit()->clearFocus();
        }
        editing = nullptr;
        refreshing = false;
    }
    for (CardField *field : allFields())
        field->load();
    for (RowsEditor *editor : collectEditors(pages))
        editor->reload();
    applyEditable();
    // The keys stay on the card, in the field that had them (a save that answered, a step): not nowhere
    // until a click.
    if (hadKeys && hadKeys->isVisible() && hadKeys->isEnabled() && !window()->focusWidget())
        hadKeys->setFocus(Qt::OtherFocusReason);
    place->setText(placeOfSaved());
    if (onChange)
        onChange();
}

void CardBase::applyEditable() {
    if (!built)
        return;
    // Read-only, a field keeps its focus and cursor: a refused save leaves it to be typed on.
    const bool takesInput = isEditing && !isBusy;
    for (CardField *field : allFields()) {
        QLineEdit *line = field->lineEdit();
        if (QComboBox *box = field->comboBox()) {
            box->setEnabled(isEditing);
            if (line)
                line->setReadOnly(!takesInput);
        } else if (line && field->kind.value != CardField::Kind::fixed) {
            line->setReadOnly(!takesInput);
        }
    }
    for (RowsEditor *editor : collectEditors(pages)) {
        editor->isEditing = isEditing;
        editor->updateButtons();
    }
}

void CardBase::onBusyChange() {
    applyEditable();
}

bool CardBase::commit(CardField *field, bool quietly) {
    if (!isEditing || !field)
        return true;
    bool changed = false;
    try {
        changed = fieldChangedDraft(*field);
    } catch (...) {
        if (!quietly)
            report(std::current_exception(), field->lineEdit() ? field->lineEdit() : field->control);
        return false;
    }
    if (!changed)
        return true;
    adjustFields(*field);
    const CardField *edited = editedField();
    for (CardField *other : allFields())
        if (other != field && other != edited)
            other->load();
    return true;
}

void CardBase::moveFocus(int offset) {
    CardField *field = editedField();
    if (!field)
        return;
    const qsizetype index = editableControls().indexOf(field);
    if (index < 0)
        return;
    if (!commit(field, false))
        return;
    const QList<CardField *> controls = editableControls();
    const qsizetype target = index + offset;
    if (target >= 0 && target < controls.size())
        focus(controls[target]);
}

void CardBase::textEdited(CardField *field) {
    clearMessage();
    if (AccountField *account = field->accountField())
        account->suggest();
    markChanged();
}

void CardBase::endEditing(CardField *field) {
    if (editing == field)
        editing = nullptr;
    if (refreshing)
        return;
    if (!commit(field, true)) {
        field->load();
        gaveWay(field->lineEdit());
    }
    // Typed back to the saved value, or a refused text given way: the card is as saved.
    if (isChanged && !differsFromSaved()) {
        isChanged = false;
        if (onChange)
            onChange();
    }
    closeSuggestions();
}

void CardBase::chosen(CardField *field) {
    if (!field || !isEditing)
        return;
    if (isBusy) {
        field->load(); // no choice is taken while a job runs
        return;
    }
    try {
        field->save();
    } catch (...) {
        // A choice the field cannot take is dropped; the card still follows it.
    }
    adjustFields(*field);
    const CardField *edited = editedField();
    for (CardField *other : allFields())
        if (other != field && other != edited)
            other->load();
    markChanged();
}

bool CardBase::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusOut && type != QEvent::FocusIn)
        return ScreenController::eventFilter(watched, event);
    CardField *field = fieldFor(watched);
    if (!field || !field->lineEdit() || (field->lineEdit() != watched && field->keyWidget() != watched))
        return ScreenController::eventFilter(watched, event);
    if (type == QEvent::FocusIn) {
        // The field stays the edited one while an alert or a popup holds the focus for a moment.
        editing = field;
        bringSuggestionsBack(field->lineEdit());
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // Only the user's move ends the edit: a popup, another window, a tab switch or the lock leave the
        // field as typed, no suggestion taken.
        if (typingEndsAsFocusLeaves(*static_cast<QFocusEvent *>(event), field->lineEdit(),
                                    static_cast<QWidget *>(watched)))
            endEditing(field);
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    if (AccountField *account = field->accountField(); account && account->doCommand(key->key()))
        return true;
    const bool inCombo = field->comboBox() != nullptr;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (mods != Qt::NoModifier)
            break;
        moveFocus(+1);
        return true;
    case Qt::Key_Backtab:
        moveFocus(-1);
        return true;
    case Qt::Key_Down:
        if (inCombo || mods != Qt::NoModifier)
            break;
        moveFocus(+1);
        return true;
    case Qt::Key_Up:
        if (inCombo || mods != Qt::NoModifier)
            break;
        moveFocus(-1);
        return true;
    default:
        break;
    }
    return ScreenController::eventFilter(watched, event);
}

// States

void CardBase::markChanged() {
    isChanged = true;
    if (onChange)
        onChange();
}

QCoro::Task<bool> CardBase::askUnsaved() {
    co_return co_await confirmDestructive(this, unsavedQuestion(), t(u"action.discard"));
}

QCoro::Task<void> CardBase::lastQuietly() {
    try {
        co_await showNeighbour(Direction::last);
    } catch (const kit::ServerError &error) {
        if (!isNotFound(error))
            throw;
    }
}

QCoro::Task<void> CardBase::loadFirst() {
    if (isRebuilt || hasSaved() || isEditing)
        co_return;
    QPointer<CardBase> self(this);
    const std::function<QCoro::Task<void>()> job = [this] { return lastQuietly(); };
    const OpeningRead read = co_await runOpeningRead(this, job);
    if (!self)
        co_return;
    if (!hasSaved() && !isEditing && mayEdit() && canCreate())
        co_await newRecord();
    else
        refreshFields();
    if (self && read.failure)
        show(read.failure);
}

QCoro::Task<void> CardBase::newRecord() {
    if (!canCreate())
        co_return;
    QPointer<CardBase> self(this);
    if (isEditing && isChanged) {
        const bool discard = co_await askUnsaved();
        if (!self || !discard)
            co_return;
    }
    if (!useNewDraft())
        co_return;
    dropSaved();
    isChanged = false;
    isEditing = true;
    clearMessage();
    openAtTop(this);
    beginEditing();
}

void CardBase::edit() {
    if (isEditing || !hasSaved() || !mayEdit())
        return;
    isEditing = true;
    beginEditing();
}

void CardBase::beginEditing() {
    clearMessage();
    refreshFields();
    const QList<CardField *> controls = editableControls();
    if (!controls.isEmpty())
        focus(controls.front());
}

QCoro::Task<void> CardBase::cancelEditing() {
    // A save on its way ends the editing itself: nothing to ask or to show again meanwhile.
    if (!isEditing || isBusy)
        co_return;
    QPointer<CardBase> self(this);
    if (isChanged) {
        const bool discard = co_await askUnsaved();
        if (!self || !discard)
            co_return;
    }
    isChanged = false;
    isEditing = false;
    clearMessage();
    if (hasSaved()) {
        openAtTop(this);
        showSavedAgain();
        refreshFields();
        co_return;
    }
    const std::function<QCoro::Task<void>()> job = [this] { return lastQuietly(); };
    co_await runBusy(job);
    if (self)
        refreshFields();
}

QCoro::Task<void> CardBase::saveJob() {
    QPointer<CardBase> self(this);
    co_await saveAndShow();
    if (self)
        refreshFields();
}

QCoro::Task<void> CardBase::saveCard() {
    if (!isEditing || isBusy)
        co_return;
    if (CardField *edited = editedField()) {
        // The field stays where the user was: a save refused next leaves it to be typed on.
        const KeptTyping typing(edited->lineEdit());
        if (!commit(edited, false))
            co_return;
        typing.restore();
    }
    // Nothing differs from the saved record, and nothing marked the card changed since it was typed back
    // (a refused text given way): there is nothing to send, and the editing ends as saved.
    if (hasSaved() && !isChanged && !differsFromSaved()) {
        isChanged = false;
        isEditing = false;
        clearMessage();
        showSavedAgain();
        refreshFields();
        co_return;
    }
    const std::function<QCoro::Task<void>()> job = [this] { return saveJob(); };
    co_await runBusy(job);
}

QCoro::Task<void> CardBase::deleteJob() {
    QPointer<CardBase> self(this);
    co_await deleteShown();
    if (!self)
        co_return;
    dropSaved();
    useNewDraft();
    try {
        co_await showNeighbour(Direction::last);
    } catch (const kit::ServerError &error) {
        if (self)
            refreshFields();
        if (!isNotFound(error))
            throw;
        co_return;
    } catch (...) {
        // The record is gone: the fields must not go on showing it.
        if (self)
            refreshFields();
        throw;
    }
    if (self)
        refreshFields();
}

QCoro::Task<void> CardBase::deleteCard() {
    if (!hasSaved() || isEditing)
        co_return;
    QPointer<CardBase> self(this);
    const bool yes = co_await confirmDestructive(this, deleteQuestion(), t(u"action.delete"));
    if (!self || !yes)
        co_return;
    const std::function<QCoro::Task<void>()> job = [this] { return deleteJob(); };
    co_await runBusy(job);
}

QCoro::Task<void> CardBase::stepJob(Direction direction) {
    QPointer<CardBase> self(this);
    try {
        co_await showNeighbour(direction);
    } catch (const kit::ServerError &error) {
        if (isNotFound(error))
            throw NothingFurther(QStringLiteral("client.noMoreRecords"));
        throw;
    }
    if (self)
        refreshFields();
}

QCoro::Task<void> CardBase::go(Direction direction) {
    if (isBusy)
        co_return;
    QPointer<CardBase> self(this);
    if (isEditing && isChanged) {
        const bool discard = co_await askUnsaved();
        if (!self || !discard)
            co_return;
    }
    const std::function<QCoro::Task<void>()> job = [this, direction] { return stepJob(direction); };
    co_await runBusy(job);
}

} // namespace ui
