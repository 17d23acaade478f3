/*
 * Shows and edits one company's card: names, letterheads, notes, print options, tax, costing
 * method and logo. The model holds the working values beside the last saved ones, and the
 * difference between them decides whether there is anything to save or to lose. Widgets write into
 * the model as the user types, and refresh carries the model back into the widgets, with a flag
 * that keeps the two from answering each other. Loading and saving run as busy jobs on shared
 * pointers to the books and the model, so a job can finish after the screen is gone. A rebuilt
 * screen receives the same model and so keeps unsaved edits.
 */
#include "AccountingUI/company/CompanyController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/frame/FirstSteps.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Picture.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/KeysComeBack.h"
#include "company/Operations.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Clearing a field leaves an empty string in the card. Turned into none here, it equals a field
// stored as none, so typing a letter and deleting it is no change. A text of spaces is kept.
std::optional<QString> noneWhenEmpty(const std::optional<QString> &text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}

// Spaces and tabs alone make a blank line; an empty line is blank too.
bool holdsText(const QString &line) {
    return std::any_of(line.begin(), line.end(), [](QChar c) { return c != u' ' && c != u'\t'; });
}

// Collects the three answers of a load. They reach the model together once the last has arrived,
// so a read that fails halfway leaves the edits as they were.
struct Loaded {
    S::CostMethod method{};
    S::CompanyCard card;
    std::optional<QByteArray> logo;
};

// Both pointers are taken by value: the coroutine's frame then owns them across each wait,
// whatever happens to the screen that started it.
QCoro::Task<void> loading(std::shared_ptr<kit::CompanyBooks> books, std::shared_ptr<Loaded> into) {
    into->method = co_await books->costMethod();
    into->card = co_await books->card();
    into->logo = co_await books->logo();
}

// Each step only after the one before succeeded; the costing method, the long one, last.
QCoro::Task<void> saving(std::shared_ptr<kit::CompanyBooks> books, std::shared_ptr<CompanyCardModel> model) {
    // None here means no card yet or a tax text that is not a number. Throwing before the first
    // call means nothing has been sent.
    const std::optional<S::CompanyCard> edited = model->editedCard();
    if (!edited)
        throw kit::ServerError(u"client.amountInvalid"_s);
    // The card the server answers with, not the one sent, becomes the new saved state below.
    const S::CompanyCard stored = co_await books->save(*edited);
    // A copy, so the bytes sent are the same ones recorded as saved after the wait.
    const std::optional<QByteArray> logo = model->logo;
    if (logo != model->savedLogo)
        co_await books->saveLogo(logo);
    // Card and logo count as saved before the costing method is tried. If that last call fails,
    // the method alone still differs from its saved value and the screen stays changed because of
    // it.
    model->take(stored, logo);
    if (model->costMethod != model->savedMethod) {
        const S::CostMethod method = model->costMethod;
        co_await books->use(method);
        model->savedMethod = method;
    }
}

// The logo box: the picture scaled to fit on white, as it prints, or the word on the field colour.
class LogoBox : public QPushButton {
public:
    // None or a null image both lead to the placeholder.
    std::optional<QImage> picture;
    QString placeholder;

protected:
    // The button's own painting is replaced entirely; clicks still work because only the drawing
    // is overridden.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen one unit wide is centred on its path, so half a unit is taken off each side to
        // keep the line inside the widget: a box of 190 by 110 is outlined from 0.5 to 189.5
        // across.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool shown = picture && !picture->isNull();
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(shown ? QColor(Qt::white) : palette().color(QPalette::Base));
        painter.drawRoundedRect(box, 6, 6);
        if (shown) {
            const QRect inner = rect().adjusted(8, 8, -8, -8);
            // The picture takes the largest size that fits with its proportions kept, and small
            // ones are enlarged. In a box of 190 by 110 the inner area is 174 by 94, so a picture
            // of 400 by 200 is drawn at 174 by 87.
            const QSize fitted = picture->size().scaled(inner.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), fitted);
            target.moveCenter(inner.center());
            painter.drawImage(target, *picture);
            return;
        }
        painter.setPen(isDarkAppearance() ? palette().color(QPalette::PlaceholderText) : QColor(Qt::gray));
        painter.drawText(rect(), Qt::AlignCenter, placeholder);
    }
};

QPlainTextEdit *notesField() {
    auto *field = new QPlainTextEdit;
    // Tab moves on to the next field instead of being typed into the notes.
    field->setTabChangesFocus(true);
    // One line to four as the text grows.
    const int line = field->fontMetrics().lineSpacing();
    field->setMinimumHeight(line + 12);
    field->setMaximumHeight(4 * line + 12);
    QObject::connect(field->document(), &QTextDocument::contentsChanged, field, [field, line] {
        // A plain text document gives its height in lines, not pixels, and wrapped lines count.
        // With a line spacing of 16, two lines make a field 44 high, and nine are held at four,
        // which makes 76; the rest scrolls.
        const int lines = std::clamp(int(field->document()->size().height()), 1, 4);
        field->setFixedHeight(lines * line + 12);
    });
    return field;
}

} // namespace

// ---- the model ----

QStringList CompanyCardModel::letterheadLines(const QList<QString> &lines) {
    // Exactly five come back, whatever was stored: seven lines lose the last two, two lines gain
    // three empty ones. The letterhead fields write by index 0 to 4 and rely on this length.
    QStringList five = lines.mid(0, 5);
    while (five.size() < 5)
        five.append(QString());
    return five;
}

// Blank lines are dropped from the end only, so a gap the user left between two lines survives:
// "A", "", "B", " " becomes "A", "", "B". If nothing but blanks is given, the list comes back
// empty.
QList<QString> CompanyCardModel::trimmedLetterhead(const QStringList &lines) {
    qsizetype end = lines.size();
    while (end > 0 && !holdsText(lines[end - 1]))
        --end;
    return lines.mid(0, end);
}

// Puts together the card to send: the working card with the letterheads and the tax, which the
// model keeps apart as typed, merged in. The result is none without a card or when the tax does
// not parse.
std::optional<S::CompanyCard> CompanyCardModel::editedCard() const {
    if (!card)
        return std::nullopt;
    // An emptied tax field means zero rather than an invalid amount.
    const std::optional<kit::Decimal> percent = kit::Amount::parse(tax.isEmpty() ? u"0"_s : tax);
    if (!percent)
        return std::nullopt;
    S::CompanyCard edited = *card;
    edited.letterheadAr = trimmedLetterhead(ar);
    edited.letterheadEn = trimmedLetterhead(en);
    edited.defaultTaxPercent = kit::Amount::api(*percent);
    edited.nameEn = noneWhenEmpty(edited.nameEn);
    edited.phone = noneWhenEmpty(edited.phone);
    edited.taxNumber = noneWhenEmpty(edited.taxNumber);
    edited.invoiceNotes = noneWhenEmpty(edited.invoiceNotes);
    edited.statementNotes = noneWhenEmpty(edited.statementNotes);
    return edited;
}

// Compares what would be sent with what was last saved, not the raw typing, so differences that
// sending would remove do not count. Before the first load there is nothing to lose, and the
// answer is no.
bool CompanyCardModel::isChanged() const {
    if (!savedCard)
        return false;
    std::optional<S::CompanyCard> edited = editedCard();
    // A tax that does not parse still counts as a change, so the user is asked before it is lost.
    // Saving stays enabled and then reports the invalid amount.
    if (!edited)
        return true;
    // 16 typed against a stored 16.000 is no change.
    if (kit::Amount::api(edited->defaultTaxPercent) == kit::Amount::api(savedCard->defaultTaxPercent))
        edited->defaultTaxPercent = savedCard->defaultTaxPercent;
    // Nor is a stored letterhead of more lines than the card shows, until one of them is edited.
    S::CompanyCard saved = *savedCard;
    // The saved side is cut to five lines and trimmed the same way as the edited side; otherwise a
    // stored blank last line would look like an edit.
    saved.letterheadAr = trimmedLetterhead(letterheadLines(saved.letterheadAr));
    saved.letterheadEn = trimmedLetterhead(letterheadLines(saved.letterheadEn));
    if (*edited != saved || logo != savedLogo)
        return true;
    return costMethod != savedMethod;
}

// Sets the working values and the saved ones from the same reading, which discards any edits to
// the card and logo. The costing method is left alone, so callers set it and its saved value
// themselves.
void CompanyCardModel::take(const S::CompanyCard &read, const std::optional<QByteArray> &readLogo) {
    card = read;
    logo = readLogo;
    savedCard = read;
    savedLogo = readLogo;
    ar = letterheadLines(read.letterheadAr);
    en = letterheadLines(read.letterheadEn);
    // The inner call reads the stored value as a number and the outer one writes it as text, so
    // the field starts in the same form that editedCard produces.
    tax = kit::Amount::api(kit::Amount::api(read.defaultTaxPercent));
}

// ---- the screen ----

CompanyController::CompanyController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                     std::shared_ptr<CompanyCardModel> shared, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)),
      model(shared ? std::move(shared) : std::make_shared<CompanyCardModel>()) {
    // Set again for each screen, also when the model is handed on from an earlier one.
    model->mayEdit = books->can(u"company.settings"_s);
    askLogoPath = [this] { return askOpenFile(this, [] { return kit::text(u"company.logoFilter"); }); };
    QPointer<CompanyController> self(this);
    cardView = new CompanyCardView(
        model,
        [self] {
            if (self)
                self->chooseLogo();
        },
        [self] {
            if (self)
                self->changed();
        });
    cardView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layOutWithMessage(this, {cardView}, message);
    // Done once the view is built and laid out, so the letterheads' own directions are the last
    // ones set.
    cardView->keepLetterheadDirections();
    cardView->refresh();
    // A rebuilt screen shows the edits it was given; only a new one reads the server.
    if (!model->card)
        QTimer::singleShot(0, this, [self] {
            // Runs from the event loop, after the constructor has returned and the caller could
            // finish setting up the screen. Naming this as the context drops the call if the
            // screen is deleted first.
            if (self)
                self->load();
        });
}

void CompanyController::changed() {
    if (onChange)
        onChange();
}

CommandList CompanyController::commands() {
    QPointer<CompanyController> self(this);
    // Evaluated each time a command is checked, not when the list is built, so it follows the busy
    // state. The guarded pointer turns null with the screen, and the command is then simply
    // disabled.
    const auto editing = [self] { return self && !self->isBusy && self->model->mayEdit; };
    const auto dirty = [self, editing] { return editing() && self->model->isChanged(); };
    Command store{.id = u"save"_s,
                  .icon = u"square.and.arrow.down"_s,
                  .key = u"s"_s,
                  .flags = commandModifier,
                  .also = functionKey(2)};
    store.isEnabled = dirty;
    store.run = [self]() -> QCoro::Task<void> { return self ? self->save() : noWork(); };
    Command back{.id = u"cancel"_s, .icon = u"arrow.uturn.backward"_s};
    back.isEnabled = dirty;
    back.run = [self]() -> QCoro::Task<void> { return self ? self->revert() : noWork(); };
    Command choose{.id = u"chooseLogo"_s, .icon = u"photo"_s};
    choose.isEnabled = editing;
    choose.run = [self]() -> QCoro::Task<void> { return self ? self->chooseLogo() : noWork(); };
    Command remove{.id = u"removeLogo"_s, .icon = u"photo.badge.minus"_s};
    remove.isEnabled = [self, editing] { return editing() && self->model->logo.has_value(); };
    remove.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->removeLogo();
        return noWork();
    };
    Command steps{.id = u"firstSteps"_s, .icon = u"checklist"_s};
    // Open also to users who may not edit, since it changes nothing on the card.
    steps.isEnabled = alwaysEnabled;
    steps.run = [self]() -> QCoro::Task<void> {
        if (self && self->app)
            self->app->push(new FirstStepsController(self->books));
        return noWork();
    };
    const Command close = closeCommand(this);
    return {store, back, std::nullopt, choose, remove, std::nullopt, steps, close};
}

QString CompanyController::screenTitle() const {
    return t(u"map.1.03");
}

// Someone without the right to edit is not asked about changes they could not save.
bool CompanyController::hasUnsavedChanges() const {
    return model->mayEdit && model->isChanged();
}

QString CompanyController::unsavedQuestion() const {
    return t(u"company.unsaved");
}

// The copy shares the model itself, not its values. With a card already in it the constructor
// skips the load, which would overwrite the edits.
ScreenController *CompanyController::freshCopy() {
    return new CompanyController(books, model);
}

// The model is filled even if the screen has closed meanwhile, because a copy of the screen may be
// sharing it. Only the widgets need the screen to be alive. A failed job returns before anything
// is taken.
QCoro::Task<void> CompanyController::load() {
    QPointer<CompanyController> self(this);
    auto loaded = std::make_shared<Loaded>();
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const std::shared_ptr<CompanyCardModel> edits = model;
    std::function<QCoro::Task<void>()> job = [open, loaded] { return loading(open, loaded); };
    if (!co_await runBusy(std::move(job)))
        co_return;
    edits->take(loaded->card, loaded->logo);
    // Both are set because take leaves the method out; setting just one would show a change
    // straight after loading.
    edits->costMethod = loaded->method;
    edits->savedMethod = loaded->method;
    if (self) {
        cardView->refresh();
        changed();
    }
}

QCoro::Task<void> CompanyController::save() {
    QPointer<CompanyController> self(this);
    // Text being typed reaches the model first; the keys stay in its field, through the question too.
    takeTypingKeepingKeys(this);
    // A new costing method needs the user's consent before anything is sent. Declining stops the
    // whole save, card and logo included, and keeps the edits.
    if (model->costMethod != model->savedMethod) {
        const QString method = t(u"costMethod."_s + api::wire(model->costMethod));
        const QString question = t(u"company.costMethodQuestion", {{u"method"_s, method}});
        const bool agreed = co_await confirmDestructive(this, question, t(u"action.save"));
        // The screen may have been closed while the question was open, so it is tested before any
        // member is used again.
        if (!self || !agreed)
            co_return;
    }
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const std::shared_ptr<CompanyCardModel> edits = model;
    std::function<QCoro::Task<void>()> job = [open, edits] { return saving(open, edits); };
    // The result is not looked at: a save that failed at the costing method has already replaced
    // the card and logo in the model, so the widgets are refreshed either way.
    co_await runBusy(std::move(job));
    if (self) {
        cardView->refresh();
        changed();
    }
}

QCoro::Task<void> CompanyController::revert() {
    QPointer<CompanyController> self(this);
    if (model->mayEdit && model->isChanged()) {
        const bool agreed = co_await confirmDestructive(this, unsavedQuestion(), t(u"action.discard"));
        if (!self || !agreed)
            co_return;
    }
    // The old values are read from the server again instead of being put back from the saved copy.
    // If the read fails, the edits are still there.
    co_await load();
}

QCoro::Task<void> CompanyController::chooseLogo() {
    // A click on the logo box comes here directly, past the command's own enabled test, so the
    // same conditions are checked again.
    if (!model->mayEdit || isBusy || !askLogoPath)
        co_return;
    QPointer<CompanyController> self(this);
    const std::optional<QString> path = co_await askLogoPath();
    if (!self || !path)
        co_return;
    try {
        // The server keeps logos up to its cap: a larger file is refused here, with its reason.
        model->logo = kit::readFile(*path, api::company::logoMaxBytes);
    } catch (...) {
        show(std::current_exception());
        QApplication::beep();
        co_return;
    }
    // A message left by an earlier refused file no longer applies.
    clearMessage();
    cardView->refresh();
    changed();
}

void CompanyController::onBusyChange() {
    cardView->setLocked(isBusy);
}

void CompanyController::removeLogo() {
    // Changes the model alone; the server is told at the next save, where a missing logo differs
    // from the saved one.
    model->logo.reset();
    cardView->refresh();
    changed();
}

// ---- the view ----

CompanyCardView::CompanyCardView(std::shared_ptr<CompanyCardModel> shared, std::function<void()> chooseLogo,
                                 std::function<void()> onEdit, QWidget *parent)
    : QWidget(parent), model(std::move(shared)), edited(std::move(onEdit)) {
    kit::Texts &t = kit::Texts::shared();
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    leaveKeysToFields(scroll);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(scroll);
    auto *page = new QWidget;
    auto *centred = new QHBoxLayout(page);
    centred->setContentsMargins(0, 0, 0, 0);
    column = new QWidget;
    column->setMaximumWidth(860);
    centred->addStretch(1);
    // The column takes nearly all the width until it reaches its 860 limit; beyond that the two
    // stretches share the rest equally and keep it centred.
    centred->addWidget(column, 100);
    centred->addStretch(1);
    scroll->setWidget(page);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(18);

    const auto text = [this](std::function<void(S::CompanyCard &, const QString &)> put) {
        auto *field = new QLineEdit;
        // textEdited is sent for the user's typing and not for setText, so filling the field from
        // the model does not come back as an edit.
        connect(field, &QLineEdit::textEdited, this,
                [this, put](const QString &typed) { edit([&](S::CompanyCard &card) { put(card, typed); }); });
        return field;
    };
    nameAr = text([](S::CompanyCard &c, const QString &v) { c.nameAr = v; });
    nameEn = text([](S::CompanyCard &c, const QString &v) { c.nameEn = v; });
    taxNumber = text([](S::CompanyCard &c, const QString &v) { c.taxNumber = v; });
    phone = text([](S::CompanyCard &c, const QString &v) { c.phone = v; });
    auto *names = new QFormLayout;
    names->addRow(t(u"company.nameAr"), nameAr);
    names->addRow(t(u"company.nameEn"), nameEn);
    names->addRow(t(u"company.taxNumber"), taxNumber);
    names->addRow(t(u"company.phone"), phone);
    auto *box = new LogoBox;
    box->placeholder = t(u"company.logo");
    box->setAccessibleName(t(u"company.logo"));
    box->setFixedSize(190, 110);
    box->setFlat(true);
    connect(box, &QPushButton::clicked, this, [chooseLogo] { chooseLogo(); });
    logoBox = box;
    auto *first = new QHBoxLayout;
    first->setSpacing(20);
    first->addLayout(names, 1);
    first->addWidget(logoBox, 0, Qt::AlignTop);
    rows->addLayout(first);

    const auto letterhead = [this, &t](const QString &title, bool arabic, QList<QLineEdit *> &fields) {
        auto *group = new QGroupBox(t(title));
        auto *lines = new QVBoxLayout(group);
        lines->setContentsMargins(4, 4, 4, 4);
        for (int i = 0; i < 5; ++i) {
            auto *line = new QLineEdit;
            if (i == 0) {
                QFont bold = line->font();
                bold.setWeight(QFont::DemiBold);
                line->setFont(bold);
            }
            // The index is captured by value, one per field, and writes straight into the model's
            // list. That needs the five entries letterheadLines provides.
            connect(line, &QLineEdit::textEdited, this, [this, arabic, i](const QString &typed) {
                if (filling)
                    return;
                (arabic ? model->ar : model->en)[i] = typed;
                edited();
            });
            lines->addWidget(line);
            fields.append(line);
        }
        return group;
    };
    auto *second = new QHBoxLayout;
    second->setSpacing(20);
    arabicHead = letterhead(u"company.letterheadAr"_s, true, arLines);
    englishHead = letterhead(u"company.letterheadEn"_s, false, enLines);
    second->addWidget(arabicHead);
    second->addWidget(englishHead);
    rows->addLayout(second);

    invoiceNotes = notesField();
    statementNotes = notesField();
    // Unlike textEdited, textChanged is also sent when refresh sets the text. The filling test
    // inside edit stops that from counting as typing.
    connect(invoiceNotes, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = invoiceNotes->toPlainText();
        edit([&](S::CompanyCard &card) { card.invoiceNotes = typed; });
    });
    connect(statementNotes, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = statementNotes->toPlainText();
        edit([&](S::CompanyCard &card) { card.statementNotes = typed; });
    });
    auto *notes = new QVBoxLayout;
    notes->setSpacing(8);
    notes->addWidget(new QLabel(t(u"company.invoiceNotes")));
    notes->addWidget(invoiceNotes);
    notes->addWidget(new QLabel(t(u"company.statementNotes")));
    notes->addWidget(statementNotes);
    rows->addLayout(notes);

    auto *options = new QGroupBox(t(u"company.options"));
    auto *list = new QVBoxLayout(options);
    list->setContentsMargins(6, 6, 6, 6);
    list->setSpacing(8);
    const auto toggle = [this, list, &t](const char16_t *key,
                                         std::function<void(S::CompanyCard &, bool)> put) {
        auto *box = new QCheckBox(t(QString::fromUtf16(key)));
        // toggled is sent for setChecked too, so this also depends on the filling test in edit.
        connect(box, &QCheckBox::toggled, this,
                [this, put](bool on) { edit([&](S::CompanyCard &card) { put(card, on); }); });
        list->addWidget(box);
        return box;
    };
    cashByDefault =
        toggle(u"company.cashByDefault", [](S::CompanyCard &c, bool on) { c.cashByDefault = on; });
    printsAddress =
        toggle(u"company.printsAddress", [](S::CompanyCard &c, bool on) { c.printsAddress = on; });
    printsTime = toggle(u"company.printsTime", [](S::CompanyCard &c, bool on) { c.printsTime = on; });
    printsBalance =
        toggle(u"company.printsBalance", [](S::CompanyCard &c, bool on) { c.printsBalance = on; });
    requireApproval =
        toggle(u"company.requireApproval", [](S::CompanyCard &c, bool on) { c.requireApproval = on; });
    tax = new QLineEdit;
    tax->setFixedWidth(70);
    keepLeftToRight(tax);
    // Without the absolute flag Qt would mirror the alignment in a right-to-left layout.
    tax->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    connect(tax, &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (filling)
            return;
        // Kept as typed and parsed only when the card is put together, so a number still being
        // typed is not rewritten under the cursor.
        model->tax = typed;
        edited();
    });
    auto *taxRow = new QHBoxLayout;
    taxRow->addWidget(new QLabel(t(u"company.defaultTax")));
    taxRow->addWidget(tax);
    taxRow->addWidget(new QLabel(u"%"_s));
    taxRow->addStretch(1);
    list->addLayout(taxRow);
    costMethod = new QComboBox;
    for (S::CostMethod method : api::allCases<S::CostMethod>())
        costMethod->addItem(t(u"costMethod."_s + api::wire(method)), int(method));
    // Connected after the items are added, because adding the first one to an empty box selects it
    // and would be taken for a choice. A negative index means no selection.
    connect(costMethod, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling || index < 0)
            return;
        // A combo box has no read-only mode, so a choice made while locked is undone by showing
        // the model's method again.
        if (isLocked) {
            refresh();
            return;
        }
        model->costMethod = static_cast<S::CostMethod>(costMethod->itemData(index).toInt());
        edited();
    });
    auto *methodRow = new QHBoxLayout;
    methodRow->addWidget(new QLabel(t(u"company.costMethod")));
    methodRow->addWidget(costMethod);
    methodRow->addStretch(1);
    list->addLayout(methodRow);
    rows->addWidget(options);
    rows->addStretch(1);
    applyLayoutDirection(this);
}

void CompanyCardView::keepLetterheadDirections() {
    // Each letterhead reads in its own script's direction, whatever the interface language.
    const auto deep = [](QWidget *root, Qt::LayoutDirection direction) {
        // findChildren leaves out the widget it is called on, so the group box is added by hand.
        QList<QWidget *> all = root->findChildren<QWidget *>();
        all.prepend(root);
        for (QWidget *widget : all) {
            widget->setLayoutDirection(direction);
            if (auto *field = qobject_cast<QLineEdit *>(widget))
                field->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                                    (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        }
    };
    deep(arabicHead, Qt::RightToLeft);
    deep(englishHead, Qt::LeftToRight);
}

// Text fields become read-only instead of disabled, which lets them keep the keyboard focus during
// a save. Check boxes and the costing method stay clickable, and their handlers put the old value
// back.
void CompanyCardView::setLocked(bool locked) {
    isLocked = locked;
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->setReadOnly(locked);
    for (QPlainTextEdit *field : {invoiceNotes, statementNotes})
        field->setReadOnly(locked);
}

// The way into the card for the names, numbers, notes and check boxes. Changes caused by refresh
// are ignored, and while locked the widget is set back from the model, so a box ticked during a
// save is unticked again. The refresh sets the filling flag, so this does not call itself without
// end.
void CompanyCardView::edit(const std::function<void(S::CompanyCard &)> &change) {
    if (filling || !model->card)
        return;
    if (isLocked) {
        refresh();
        return;
    }
    change(*model->card);
    edited();
}

void CompanyCardView::refresh() {
    // Stays set until the last widget is filled. The handlers run directly inside the calls below,
    // so each of their signals sees it.
    filling = true;
    // Hidden until a card has loaded, so empty fields are not mistaken for an empty card.
    column->setVisible(model->card.has_value());
    column->setEnabled(model->mayEdit);
    if (model->card) {
        const S::CompanyCard &card = *model->card;
        const auto put = [](QLineEdit *field, const QString &text) {
            // Setting even the same text would move the cursor to the end and clear the undo
            // history, which would disturb someone typing.
            if (field->text() != text)
                field->setText(text);
        };
        put(nameAr, card.nameAr);
        put(nameEn, card.nameEn.value_or(QString()));
        put(taxNumber, card.taxNumber.value_or(QString()));
        put(phone, card.phone.value_or(QString()));
        for (int i = 0; i < 5; ++i) {
            put(arLines[i], model->ar.value(i));
            put(enLines[i], model->en.value(i));
        }
        // Compared first for the same reason as the line fields: setPlainText resets the cursor
        // and the undo history.
        if (invoiceNotes->toPlainText() != card.invoiceNotes.value_or(QString()))
            invoiceNotes->setPlainText(card.invoiceNotes.value_or(QString()));
        if (statementNotes->toPlainText() != card.statementNotes.value_or(QString()))
            statementNotes->setPlainText(card.statementNotes.value_or(QString()));
        cashByDefault->setChecked(card.cashByDefault);
        printsAddress->setChecked(card.printsAddress);
        printsTime->setChecked(card.printsTime);
        printsBalance->setChecked(card.printsBalance.value_or(false));
        requireApproval->setChecked(card.requireApproval);
        put(tax, model->tax);
        // The item is found by its stored enum value, not its position. An unknown value gives -1,
        // which clears the selection.
        costMethod->setCurrentIndex(costMethod->findData(int(model->costMethod)));
    }
    // The cast holds because the constructor puts a LogoBox here.
    auto *box = static_cast<LogoBox *>(logoBox);
    box->picture.reset();
    if (model->logo) {
        // Bytes that make no picture show the placeholder.
        try {
            box->picture = decodePicture(*model->logo, api::company::logoMaxBytes);
        } catch (...) {
            box->picture.reset();
        }
    }
    // The picture is a plain member, so changing it does not repaint the box by itself.
    box->update();
    filling = false;
}

} // namespace ui
