/*
 * Keeps a page of sale buttons as a draft and shows it through an editor whose rows are plain
 * lists of texts. Such a row has no room for a whole button, so the card keeps the full buttons in
 * a table by code. Reading the draft and completing a row both fill that table, and writing the
 * rows back looks each code up in it. Server calls are coroutines; the lookup of a typed code can
 * end after the card is gone, so it works on copies until it has checked.
 */
#include "AccountingUI/sales/ButtonPageController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;

// Position of the caption in a row: it has to agree with the order of buttonRow and with the
// columns listed in makePages.
constexpr int captionColumn = 4;

QStringList buttonRow(const S::SaleButtonView &button) {
    return {button.code, kit::Texts::shared().name(button.name, button.nameEn), button.salePrice,
            button.wholesalePrice, button.displayName.value_or(QString())};
}

} // namespace

ButtonPageController::ButtonPageController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                           std::optional<S::ButtonPageView> view, QWidget *parent)
    : SalesCard(openBooks, view, view ? kit::ButtonPageDraft(*view) : kit::ButtonPageDraft(),
                S::SalesPaper::buttonPages, u"buttonPage"_s, parent) {}

// Whatever the lookup needs is copied before the await, since the card may be deleted while it
// waits; members are touched again only once self is checked.
QCoro::Task<QStringList> ButtonPageController::completeButton(QStringList row) {
    QPointer<ButtonPageController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const std::shared_ptr<ItemConfirmation> asked = confirmation;
    const QString typed = row.value(0);
    S::ItemView item = co_await confirmedItem(asked, typed, held);
    if (!self)
        throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, typed}});
    const QString caption = row.value(captionColumn);
    const S::SaleButtonView button =
        kit::saleButton(item, typed, caption.isEmpty() ? std::nullopt : std::optional(caption));
    // Buttons with the same code share this one entry, so a caption kept here may belong to
    // another row.
    self->known.insert(button.code, button);
    co_return buttonRow(button);
}

// The name comes from the saved page, not from the draft, so typing a new name leaves the title
// alone until it is stored.
QString ButtonPageController::screenTitle() const {
    const QString title = t(u"map.10.21");
    return saved ? title + u' ' + saved->name : title;
}

QList<CardPage> ButtonPageController::makePages() {
    auto name = std::make_shared<CardField>(
        u"buttons.page"_s, K::text, [this] { return std::optional(draft.name); },
        [this](std::optional<QString> value) { draft.name = value.value_or(QString()); });
    name->control->setMaximumWidth(360);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    auto buttons = std::make_shared<RowsEditor>(
        u"buttons.items"_s,
        QList<RowsEditor::Column>{{u"item.code"_s, K::code, 130, false,
                                   [held](QString typed) { return itemsFirstPage(std::move(typed), held); }},
                                  {u"item.name"_s, K::text, 300, true},
                                  {u"item.salePrice"_s, K::fixed, 100},
                                  {u"item.wholesalePrice"_s, K::fixed, 100},
                                  {u"buttons.displayName"_s, K::text, 200}},
        [this] {
            QList<QStringList> rows;
            for (const S::SaleButtonView &button : std::as_const(draft.buttons)) {
                known.insert(button.code, button);
                rows.append(buttonRow(button));
            }
            return rows;
        },
        [this](QList<QStringList> rows) {
            QList<S::SaleButtonView> kept;
            kept.reserve(rows.size());
            for (const QStringList &row : rows) {
                const auto button = known.constFind(row.value(0));
                // A row whose code was neither shown nor completed has no button behind it and is
                // left out of the draft.
                if (button == known.cend())
                    continue;
                // Works on a copy, because the entry may serve several rows, and takes the caption
                // from the row itself: two rows of one code can read "Small" and "Large".
                S::SaleButtonView taken = *button;
                const QString caption = row.value(captionColumn);
                taken.displayName = caption.isEmpty() ? std::nullopt : std::optional(caption);
                kept.append(std::move(taken));
            }
            draft.buttons = std::move(kept);
        });
    QPointer<ButtonPageController> self(this);
    buttons->complete = [self](QStringList row) -> QCoro::Task<QStringList> {
        if (!self)
            throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, row.value(0)}});
        // This lambda is no coroutine itself: the row moves into the frame of completeButton,
        // which then owns it across the wait.
        return self->completeButton(std::move(row));
    };
    return {{{}, {{name}}, {buttons}}};
}

kit::ButtonPageDraft ButtonPageController::draftFrom(const S::ButtonPageView &view) {
    return kit::ButtonPageDraft(view);
}

std::optional<kit::ButtonPageDraft> ButtonPageController::newDraft() {
    return kit::ButtonPageDraft();
}

QCoro::Task<S::ButtonPageView> ButtonPageController::save() {
    S::ButtonPageInput input = draft.input();
    std::optional<S::ButtonPageView> over = saved;
    S::ButtonPageView stored = co_await books->save(std::move(input), std::move(over));
    co_return stored;
}

// A page not saved yet has no id, so the step is asked for without a starting point.
QCoro::Task<S::ButtonPageView> ButtonPageController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::ButtonPageView found = co_await books->buttonPage(paperStep(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> ButtonPageController::remove(S::ButtonPageView view) {
    co_await books->deleteButtonPage(view.id);
}

QString ButtonPageController::deleteQuestion() const {
    return t(u"buttons.deleteQuestion");
}

// The table of known buttons goes along, so that rows completed here but not yet saved can still
// be turned into buttons by the twin.
ButtonPageController::CardController *ButtonPageController::makeTwin() {
    auto *twin = new ButtonPageController(books, saved);
    twin->known = known;
    return twin;
}

} // namespace ui
