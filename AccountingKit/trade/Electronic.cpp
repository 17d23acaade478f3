/*
 * Chooses the text for an electronic state: the view's own message first, else its problem put
 * into words, else nothing.
 */
#include "AccountingKit/trade/Electronic.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"

#include <QRegularExpression>

namespace kit {

QString electronicStateText(const Components::Schemas::ElectronicView &view) {
    if (view.message && !view.message->isEmpty())
        return *view.message;
    if (view.problem)
        return elidingPlaceholders(Texts::shared().error(ServerError(*view.problem)));
    return {};
}

// Swaps each placeholder left unfilled for an ellipsis: "Item {name} is missing" becomes "Item …
// is missing".
QString elidingPlaceholders(QString text) {
    static const QRegularExpression placeholder(QStringLiteral("\\{\\w+\\}"));
    return text.replace(placeholder, QStringLiteral("\u2026"));
}

} // namespace kit
