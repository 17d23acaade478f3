/*
 * Fetches the serial numbers of a saved document, lets the user edit them as one text per item,
 * and sends the whole set back. The static ask() does the waiting and the checks before a sheet
 * exists, then hands the form two callbacks, so the form itself never touches the books. Inside
 * the form, texts is the shared state: typing and file imports write to it, while the picker's
 * counts and the saved lists are parsed from it. The position of an item in items is also its row
 * in the picker, and several methods rely on that.
 */
#include "AccountingUI/framework/SerialsForm.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/trade/Serials.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Saved, the screen's sheets close.
QCoro::Task<void> saveAndClose(std::shared_ptr<kit::CompanyBooks> books, QList<S::SerialInput> lists,
                               QString id, QPointer<ScreenController> screen) {
    // An exception from the save leaves the coroutine here, so the sheets stay open with what was
    // typed.
    co_await books->saveSerials(std::move(lists), std::move(id));
    dismissAllSheets(QPointer<QWidget>(screen.data()));
}

} // namespace

// The arguments that must outlast the awaits are taken by value, since the coroutine may still be
// running after the caller's own objects are gone.
QCoro::Task<void> SerialsForm::ask(std::shared_ptr<kit::CompanyBooks> books, QString documentId,
                                   bool onlyIfIncomplete, ScreenController *over) {
    if (!books || !over || !books->can(u"stock.serials"_s))
        co_return;
    // The screen can be destroyed during any of the awaits below, so the guarded pointer is tested
    // again after each one before it is used.
    QPointer<ScreenController> screen(over);
    // The form is the screen's from here, through the read, until it stands over the screen.
    const ScreenController::Errand asking(over);
    // Saved while the program is locked, the document's numbers are read and asked for after the unlock.
    const bool askable = co_await ScreenController::untilAskable(screen);
    if (!askable || !screen)
        co_return;
    // Asked for, the form is what its command always opens: what is given meanwhile waits for its items and
    // goes to the form once it shows. Looked for after a save, what is given meanwhile waits for the answer
    // too (the form it may bring, a failure it says), and goes on after it, as given a moment later.
    InputGate::Wait reading = InputGate::wait(screen, InputGate::Why::opening);
    // documentId is moved into the read, and the saver needs the id later.
    const QString id = documentId;
    QList<S::SerialItem> items;
    try {
        QList<S::SerialItem> read = co_await books->serials(std::move(documentId));
        items = std::move(read);
    } catch (...) {
        if (screen)
            screen->show(std::current_exception());
        // Only a read the user asked for refuses what was given after it.
        if (!onlyIfIncomplete)
            reading.fail();
        co_return;
    }
    if (!screen)
        co_return;
    kit::Texts &t = kit::Texts::shared();
    if (items.isEmpty()) {
        if (!onlyIfIncomplete) {
            screen->message->setText(t(u"serial.none"));
            setTone(screen->message, Tone::faint);
        }
        co_return;
    }
    // Looked for after a save, a document whose items all have their numbers opens nothing.
    if (onlyIfIncomplete && std::none_of(items.cbegin(), items.cend(), kit::isIncomplete))
        co_return;
    // Tested only now, because another sheet may have opened while the read was under way.
    if (presentsSheet(screen))
        co_return;
    const std::shared_ptr<kit::CompanyBooks> held = books;
    Read reader = [held](QByteArray bytes) { return held->readSerials(std::move(bytes)); };
    // The lambda is no coroutine itself: it passes copies to saveAndClose, whose frame owns them.
    // The save can therefore finish even though closing the sheet destroys the form and this
    // lambda with it.
    Save saver = [held, id, screen](QList<S::SerialInput> lists) {
        return saveAndClose(held, std::move(lists), id, screen);
    };
    auto *form = new SerialsForm(screen, std::move(items), std::move(reader), std::move(saver));
    form->setAttribute(Qt::WA_DeleteOnClose);
    // After a save the form shows only sometimes: what was given before it waits behind it.
    if (!onlyIfIncomplete)
        markAlwaysOpened(form);
    form->open();
}

// The two lambdas given to FormSheet read members that are initialised after the base, so they
// must not run before construction ends.
SerialsForm::SerialsForm(ScreenController *over, QList<S::SerialItem> numbered, Read reader, Save saver)
    : FormSheet(
          over, kit::Texts::shared()(u"serial.title"), u"action.save"_s, 460, [this] { return saveAll(); },
          [this] { dismissAllSheets(QPointer<QWidget>(screen.data())); }),
      items(std::move(numbered)), picker(new QComboBox), editor(new QPlainTextEdit),
      importButton(new QPushButton), note(new QLabel), screen(over), read(std::move(reader)),
      saveLists(std::move(saver)) {
    kit::Texts &t = kit::Texts::shared();
    // Must come before the picker is filled: row() counts the numbers in texts, and every item
    // would otherwise be counted from an empty text.
    for (const S::SerialItem &item : items)
        texts.insert(item.itemId, kit::SerialText::write(item.serials));
    const auto incomplete = std::find_if(items.cbegin(), items.cend(), kit::isIncomplete);
    if (incomplete != items.cend())
        chosen = incomplete->itemId;
    else if (!items.isEmpty())
        chosen = items.front().itemId;
    // Rows are added in the order of items, with the item id as data, so a row index can be used
    // directly as an index into items.
    for (const S::SerialItem &item : items)
        picker->addItem(row(item), item.itemId);
    // findData gives -1 when the id is not there; max turns that into row 0.
    picker->setCurrentIndex(std::max(0, picker->findData(chosen)));
    // activated comes only from the user's choice, so setting the index in code does not run
    // choose().
    connect(picker, &QComboBox::activated, this, &SerialsForm::choose);

    auto *hint = new QLabel(t(u"serial.hint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(14);
    editor->setFont(mono);
    editor->setFixedHeight(240);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setPlainText(texts.value(chosen));
    // Connected after the first text is set, so that filling the editor does not count as an edit.
    connect(editor, &QPlainTextEdit::textChanged, this, &SerialsForm::edited);

    importButton->setText(t(u"action.importExcel"));
    // In a dialog an auto-default button can be pressed by Enter; this one would then open the
    // file question.
    importButton->setAutoDefault(false);
    connect(importButton, &QPushButton::clicked, this, [this] { importFile(); });
    // The note can carry item codes taken from a file; as plain text, any markup in them is shown
    // literally.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    setTone(note, Tone::warning);
    note->hide();
    // This local hides the method row() for the rest of the constructor, so the picker's labels
    // have to be built above it.
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(importButton);
    line->addStretch(1);
    line->addWidget(note, 1);

    fields()->addRow(t(u"item.name"), picker);
    fields()->addRow(hint);
    fields()->addRow(editor);
    fields()->addRow(row);
    applyLayoutDirection(this);
    // Numbers and codes read left to right whatever the interface language.
    editor->setLayoutDirection(Qt::LeftToRight);
    QTextOption option = editor->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    // Without AlignAbsolute, Qt may mirror AlignLeft in a right-to-left layout.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    editor->document()->setDefaultTextOption(option);
}

void SerialsForm::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    QPointer<SerialsForm> self(this);
    // The zero timer runs once control is back in the event loop, so the editor takes the focus
    // after the show event has been handled.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->editor->setFocus(Qt::OtherFocusReason);
    });
}

QString SerialsForm::enteredText(const S::SerialItem &item) const {
    kit::Texts &t = kit::Texts::shared();
    // Counted from the current text, not from item.serials, so the label follows typing: with 5
    // wanted and 3 numbers read from the text, count is 3 and quantity 5.
    const qsizetype count = kit::SerialText::read(texts.value(item.itemId)).size();
    return t(u"serial.entered", {{u"count"_s, QString::number(count)},
                                 {u"quantity"_s, kit::Amount::api(kit::serialsWanted(item))}});
}

QString SerialsForm::row(const S::SerialItem &item) const {
    kit::Texts &t = kit::Texts::shared();
    return item.code + u"  "_s + t.name(item.name, item.nameEn) + u"  ("_s + enteredText(item) + u')';
}

// The text of the item being left needs no saving here, as edited() has stored it at each change.
void SerialsForm::choose(int index) {
    if (index < 0 || index >= items.size())
        return;
    chosen = items[index].itemId;
    // Blocked, the editor does not report the switch to edited() as typing.
    const QSignalBlocker quiet(editor);
    editor->setPlainText(texts.value(chosen));
}

void SerialsForm::edited() {
    if (chosen.isEmpty())
        return;
    texts.insert(chosen, editor->toPlainText());
    const int at = picker->findData(chosen);
    if (at >= 0)
        picker->setItemText(at, row(items[at]));
}

QList<S::SerialNumber> SerialsForm::entries(const S::SerialItem &item) const {
    // Lines left as they were give the stored entries back unchanged.
    return kit::SerialText::read(texts.value(item.itemId), item.serials);
}

void SerialsForm::apply(const QList<S::SerialRow> &rows) {
    // Groups in the order their item code first appears; rows without a code go to the chosen item.
    QList<std::optional<QString>> order;
    // Rows coded A, none, A give the order [A, none], with two rows under A and one in uncoded;
    // each group is then merged once.
    QHash<QString, QList<S::SerialRow>> byCode;
    QList<S::SerialRow> uncoded;
    for (const S::SerialRow &each : rows) {
        const std::optional<QString> key = each.itemCode;
        if (!order.contains(key))
            order.append(key);
        if (key)
            byCode[*key].append(each);
        else
            uncoded.append(each);
    }
    QStringList unmatched;
    for (const std::optional<QString> &code : std::as_const(order)) {
        const S::SerialItem *target = nullptr;
        // If several items share a code, the first one takes the rows.
        for (const S::SerialItem &item : items)
            if (code ? item.code == *code : item.itemId == chosen) {
                target = &item;
                break;
            }
        if (!target) {
            unmatched.append(code.value_or(QString()));
            continue;
        }
        // Starts from the text as it stands, so unsaved typing is kept. When a coded and an
        // uncoded group reach the same item, the second sees what the first added.
        QList<S::SerialNumber> merged = entries(*target);
        QSet<QString> known;
        for (const S::SerialNumber &serial : std::as_const(merged))
            known.insert(serial.number);
        for (const S::SerialRow &each : code ? byCode.value(*code) : uncoded)
            if (!known.contains(each.number))
                merged.append(S::SerialNumber{each.number, each.code});
        texts.insert(target->itemId, kit::SerialText::write(merged));
    }
    // Sorted, the codes are named in the same order however the file's rows are arranged.
    std::sort(unmatched.begin(), unmatched.end());
    kit::Texts &t = kit::Texts::shared();
    note->setText(unmatched.isEmpty() ? QString()
                                      : t(u"serial.fileItems", {{u"codes"_s, unmatched.join(u' ')}}));
    note->setVisible(!unmatched.isEmpty());
    {
        // texts already holds the merged result; the editor only has to show it.
        const QSignalBlocker quiet(editor);
        editor->setPlainText(texts.value(chosen));
    }
    for (int i = 0; i < items.size(); ++i)
        picker->setItemText(i, row(items[i]));
}

QList<S::SerialInput> SerialsForm::inputs() const {
    QList<S::SerialInput> lists;
    // Items left untouched or empty are included too, so the save always receives one list per
    // item.
    for (const S::SerialItem &item : items)
        lists.append(S::SerialInput{item.itemId, entries(item)});
    return lists;
}

QCoro::Task<void> SerialsForm::importFile() {
    if (!screen)
        co_return;
    // The sheet may be closed while the file question is open; after the await, members are
    // reached only if self still stands.
    QPointer<SerialsForm> self(this);
    const std::optional<QString> path = co_await screen->askImportPath();
    if (!self || !path)
        co_return;
    QByteArray bytes;
    try {
        bytes = kit::readFile(*path, importLimit);
    } catch (...) {
        // Said in the sheet: the screen's own line is behind it.
        showErrorText(note, std::current_exception());
        setTone(note, Tone::warning);
        note->show();
        co_return;
    }
    co_await readFile(std::move(bytes));
}

QCoro::Task<void> SerialsForm::readFile(QByteArray bytes) {
    // The same guard for the server's reading: a result or failure that arrives after the sheet is
    // gone is dropped.
    QPointer<SerialsForm> self(this);
    QList<S::SerialRow> rows;
    try {
        QList<S::SerialRow> found = co_await read(std::move(bytes));
        rows = std::move(found);
    } catch (...) {
        if (self) {
            showErrorText(note, std::current_exception());
            setTone(note, Tone::warning);
            note->show();
        }
        co_return;
    }
    if (self)
        apply(rows);
}

QCoro::Task<void> SerialsForm::saveAll() {
    const QList<S::SerialInput> lists = inputs();
    // A successful save closes the sheets and may delete this form, so nothing after the await may
    // touch a member.
    co_await saveLists(lists);
}

} // namespace ui
