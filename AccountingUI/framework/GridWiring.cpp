#include "AccountingUI/framework/GridWiring.h"

#include "AccountingUI/framework/Screen.h"

#include <QPointer>

namespace ui {

void wireGrid(Grid &grid, ScreenController *screen, std::function<void(int row)> open) {
    QPointer<ScreenController> self(screen);
    grid.onOpen = [self, open = std::move(open)](int row) {
        if (self)
            open(row);
    };
    grid.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
}

} // namespace ui
