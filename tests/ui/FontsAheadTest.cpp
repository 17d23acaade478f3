// The start's font thread: it ends with its owner whether or not it was told of the application object
// (a start that stops before it is made must not hang), and what it read is what the window's thread lays
// its texts out with.
#include "AccountingUI/framework/FontsAhead.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(FontsAheadTest, EndsWithItsOwnerToldOrNotAndLeavesTheInterfaceFontsFound) {
    { const ui::FontsAhead untold; }
    for (int start = 0; start < 3; ++start) {
        ui::FontsAhead fonts;
        fonts.applicationMade();
        fonts.applicationMade(); // said twice, as a caller may
        // Laid out while the thread may still be filling the database: it waits for it.
        QFont font({u"Noto Sans Arabic UI"_s, u"Noto Sans"_s});
        EXPECT_EQ(QFontInfo(font).family(), u"Noto Sans Arabic UI"_s);
    }
    EXPECT_TRUE(QFontDatabase::families().contains(u"Noto Sans Arabic UI"_s));
}
