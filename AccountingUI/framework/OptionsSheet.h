// The answer of a screen's options sheet: the sheets over the screen go, and options chosen take the
// place of the screen's own before `taken` shows and loads them. Nothing once the screen is gone; a
// cancelled sheet changes nothing.
#pragma once

#include "AccountingUI/framework/FormSheet.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace ui {

template <class Options, class Screen>
std::function<void(std::optional<Options>)> optionsAnswer(Screen *screen, Options Screen::*options,
                                                          std::function<void()> taken) {
    QPointer<Screen> self(screen);
    return [self, options, taken = std::move(taken)](std::optional<Options> chosen) {
        if (!self)
            return;
        dismissAllSheets(QPointer<QWidget>(self.data()));
        if (!chosen)
            return;
        self.data()->*options = std::move(*chosen);
        taken();
    };
}

} // namespace ui
