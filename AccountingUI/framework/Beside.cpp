#include "AccountingUI/framework/Beside.h"

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace ui {

Beside::Beside(QWidget *field, QLabel *reasons, bool untilTyped) : QObject(field), label(reasons) {
    if (auto *line = qobject_cast<QLineEdit *>(field); line && untilTyped)
        connect(line, &QLineEdit::textChanged, this, &Beside::withdraw);
}

Beside *Beside::of(const QWidget *field) {
    return field ? field->findChild<Beside *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget *Beside::field() const {
    return static_cast<QWidget *>(parent());
}

void Beside::refuse(const std::exception_ptr &error) {
    if (!reason) {
        before = label->text();
        hiddenBefore = label->isHidden();
    }
    reason = error;
    label->setText(kit::Texts::shared().error(error));
    setTone(label, Tone::warning);
    // Where a screen hides the label while it has nothing to say (an invoice's cash customer has no name),
    // the reason shows all the same.
    if (label->parentWidget() && field()->isVisible())
        label->show();
}

bool Beside::withdraw() {
    if (!reason)
        return false;
    reason = nullptr;
    setTone(label, Tone::plain);
    label->setText(before);
    if (hiddenBefore)
        label->hide();
    return true;
}

QLabel *reasonBeside(QLineEdit *field) {
    auto *label = new ElidedLabel;
    label->hide();
    ownUnplaced(field, {label});
    new Beside(field, label, true);
    return label;
}

void saysBeside(QLineEdit *field, QLabel *label) {
    new Beside(field, label, true);
}

bool sayBeside(QWidget *field, const std::exception_ptr &error) {
    Beside *beside = Beside::of(field);
    if (!beside)
        return false;
    beside->refuse(error);
    return true;
}

bool refuseBeside(QWidget *field, const std::exception_ptr &error) {
    if (!sayBeside(field, error))
        return false;
    QApplication::beep();
    return true;
}

} // namespace ui
