#include "AccountingUI/framework/ItemFinder.h"

#include "AccountingKit/ServerError.h"

#include <QLineEdit>

namespace ui {

ItemFinder::ItemFinder(QObject *parent) : QObject(parent), popup(new ChoicePopup(this)) {}

void ItemFinder::textChanged(QLineEdit *field) {
    isClicked = false;
    if (!field || field->text().trimmed().isEmpty())
        popup->hide();
}

QCoro::Task<Components::Schemas::ItemView> ItemFinder::lookUp(QPointer<QLineEdit>, QString text) {
    cancel();
    throw kit::ServerError(QStringLiteral("item.unknown"), {{QStringLiteral("code"), text.trimmed()}});
    co_return Components::Schemas::ItemView{};
}

void ItemFinder::cancel() {
    isClicked = false;
    popup->hide();
}

bool ItemFinder::doCommand(int key) {
    if (!popup->isVisible())
        return false;
    if (key == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return popup->handleKey(key);
}

void ItemFinder::picked() {
    isClicked = true;
    if (onPick)
        onPick();
}

} // namespace ui
