// The header field that picks one record out of a short list the screen already holds (a store, a cost
// centre): a code or part of a name typed in, the matches listed under the field at once on every key, the
// picked record's code in the field and its name in a label beside it while the text is that code (typed
// over with another, the name gives way until the code is typed back), where a code it refused says why.
// It sends no request.
//
// Use: make a PickField<Record> over the records with their code, their two names (for the search) and
// their shown name, and the error code for unknown text; place the field and its nameLabel; hand the field
// to LinesController::hook (or drive it as a SuggestingField yourself), call commit() from the screen's
// header commit and write setItem() from its header display.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/SuggestingField.h"

#include <QLineEdit>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QLabel;

namespace ui {

class Beside;

// The part of the pick field that does not depend on the record type: it works on the records' positions.
class PickFieldBase : public QLineEdit, public SuggestingField {
    Q_OBJECT

public:
    using Names = std::pair<QString, std::optional<QString>>;

    QLabel *const nameLabel;
    ChoicePopup *const popup;
    // The error code raised for text that names no record ("stock.storeUnknown", ...).
    const QString unknown;
    // From a click on a suggestion until the next suggestion or commit.
    bool isClicked = false;

    ChoicePopup *choicePopup() const override { return popup; }
    // Up to 50 records matching the text, in list order, under the field; no match hides the list.
    void suggest() override;
    bool doCommand(int key) override;
    // The held record when the text is still its code; else a clicked row, a row below the first, the
    // record whose code is the text, the first row, in that order. Empty text clears the pick; text that
    // names nothing raises `unknown` and keeps the text and the pick. A refusal said beside the field
    // (`sayBeside`) stands until a record or none is shown again, the held one's code taken back included.
    void commit() override;
    // The popup's click.
    void picked();

protected:
    PickFieldBase(QList<QString> codes, QList<Names> names, QList<QString> shown, QString unknown,
                  QWidget *parent);
    // Shows the code and name, or empties both.
    void display(const std::optional<std::pair<QString, QString>> &codeAndName);
    // The record at the position becomes the pick; none clears it.
    virtual void take(std::optional<qsizetype> position) = 0;
    // The held record's code, when one is held.
    virtual std::optional<QString> heldCode() const = 0;

private:
    std::optional<qsizetype> exact(const QString &code) const;

    QList<QString> codes;
    QList<QString> shown;
    kit::CodeSearch<qsizetype> search;
    Beside *const beside;
    QString heldName; // beside the field while its text is the held record's code
};

template <class Item> class PickField : public PickFieldBase {
public:
    using Code = std::function<QString(const Item &)>;
    using NamesOf = std::function<Names(const Item &)>;
    using Name = std::function<QString(const Item &)>;

    PickField(QList<Item> items, Code code, NamesOf names, Name name, QString unknown,
              QWidget *parent = nullptr)
        : PickFieldBase(mapped(items, code), mapped(items, names), mapped(items, name), std::move(unknown),
                        parent),
          records(std::move(items)), codeOf(std::move(code)), nameOf(std::move(name)) {}

    const std::optional<Item> &item() const { return held; }
    // Shows the record (its code in the field, its name beside it), or empties both; the record need not
    // be among the list (a document's store that is no longer active).
    void setItem(const std::optional<Item> &item) {
        held = item;
        display(item ? std::optional(std::pair(codeOf(*item), nameOf(*item))) : std::nullopt);
    }
    const QList<Item> &items() const { return records; }

protected:
    void take(std::optional<qsizetype> position) override {
        setItem(position ? std::optional<Item>(records[*position]) : std::nullopt);
    }
    std::optional<QString> heldCode() const override {
        return held ? std::optional(codeOf(*held)) : std::nullopt;
    }

private:
    template <class F> static auto mapped(const QList<Item> &items, const F &f) {
        QList<std::invoke_result_t<F, const Item &>> out;
        out.reserve(items.size());
        for (const Item &item : items)
            out.append(f(item));
        return out;
    }

    QList<Item> records;
    Code codeOf;
    Name nameOf;
    std::optional<Item> held;
};

} // namespace ui
