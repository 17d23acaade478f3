// A screen's grid wired to it: opening a row (a double click, Return) runs `open` while the screen
// stands, and a new selection tells the screen, whose commands depend on it.
#pragma once

#include "AccountingUI/framework/Grid.h"

#include <functional>

namespace ui {

class ScreenController;

void wireGrid(Grid &grid, ScreenController *screen, std::function<void(int row)> open);

// A table's height with its heading, `rows` rows and a scroll bar beneath: the least a page's table keeps
// when the views around it take the page's height.
int heightOfRows(const QTableView *table, int rows);

// Rows of one fixed height and no side heading: a heading that measures its rows makes large tables crawl.
void fixRowHeights(QTableView *table, int height);

} // namespace ui
