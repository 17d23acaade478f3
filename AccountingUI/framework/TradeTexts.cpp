/*
 * Builds the percentage text and the translated name of an electronic document's state.
 */
#include "AccountingUI/framework/TradeTexts.h"

#include "AccountingKit/Texts.h"

namespace ui {

QString percentText(const kit::Decimal &value) {
    QString text = value.rounded(1).toString();
    // A rounded value written without a point, such as 12, becomes "12.0%".
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text + u'%';
}

QString electronicStateName(const std::optional<Components::Schemas::ElectronicView> &view) {
    const QString state = view ? api::wire(view->state) : QStringLiteral("none");
    return kit::Texts::shared()(QStringLiteral("electronic.state.") + state);
}

} // namespace ui
