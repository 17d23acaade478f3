// Merging one item into another, or moving one code of an item to another item: two code fields with the
// name of the item found for each, and one command that sends the merge or the move after a question. The
// server does the work.
#pragma once

#include "AccountingUI/framework/Screen.h"
#include "items/Records.h"

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace ui {

class ItemFinder;

class ItemMergeController : public ScreenController {
    Q_OBJECT

public:
    ItemMergeController(std::shared_ptr<kit::CompanyBooks> books, bool onlyCode, QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    const bool onlyCode;
    QLineEdit *const from;
    QLineEdit *const to;
    std::array<QLabel *, 2> names;
    std::array<ItemFinder *, 2> finders;
    std::array<std::optional<Components::Schemas::ItemView>, 2> items;
    QString code; // the trimmed code to move, once its item was found
    QLabel *const done;

    QString screenTitle() const override;
    ScreenController *freshCopy() override { return new ItemMergeController(books, onlyCode); }
    CommandList commands() override;

    // True when the field's item is known afterwards: 0 is `from`, 1 is `to`.
    QCoro::Task<bool> findItem(int index);
    QCoro::Task<void> transfer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLineEdit *field(int index) const { return index == 0 ? from : to; }
    void edited(int index);
    QCoro::Task<void> entered(int index);
};

} // namespace ui
