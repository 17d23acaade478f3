#include "AccountingUI/framework/FontsAhead.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

namespace ui {

// fontconfig keeps the configuration loaded first, which Qt's font database then takes.
FontsAhead::FontsAhead()
    : fonts([this, application = made.get_future()]() mutable {
          FcInit();
          configured.set_value();
          if (application.get())
              QFontDatabase::families();
      }) {}

FontsAhead::~FontsAhead() {
    if (!told)
        made.set_value(false);
    fonts.join();
}

void FontsAhead::applicationMade() {
    if (told)
        return;
    configuredRead.wait();
    told = true;
    made.set_value(true);
}

} // namespace ui
