// The lists of the program read a page at a time, as the shell's widget tests serve and open them.
#pragma once

#include "AccountingUI/framework/Grid.h"
#include "ui/ShellSupport.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {
class AppController;
class ScreenController;
} // namespace ui

namespace ui_testing {

// One list of the program read a page at a time: where the server answers it, its page size, a record
// numbered n, its id, and how the user opens it.
struct PagedList {
    const char *name;
    std::string path;
    int pageSize;
    std::function<std::string(int n)> record;
    std::string prefix; // of the ids: the record numbered n has the id prefix + n
    // A page's body around its records.
    std::function<std::string(int total, const std::string &records)> body;
    std::function<void(ui::AppController &)> open;
    // The row selected once the record is gone: none, or the archive's first hit, which a search shows.
    int rowWhenGone = -1;
};

// Every list of the program read a page at a time.
const std::vector<PagedList> &pagedLists();

// The id of the record a grid's selected row stands for; empty when none is selected.
QString selectedRecord(ui::Grid &grid);
// The grid of a screen that keeps its record.
ui::Grid &keptGrid(ui::ScreenController *screen);
// Whether the grid's selected row is in view.
bool rowInView(ui::Grid &grid);

// The list's pages: its records numbered 1000 + 1 on, `above` more of them listed first (numbered down from
// 1000), `total` in all, less the record numbered `gone` where one is, in pages of the size asked (the
// list's own when none is).
void servePages(ShellServer &server, const PagedList &list, int total, int above,
                std::optional<int> gone = std::nullopt);
// The reads of the list's pages the server had, and the page sizes they asked for.
struct PageRequests {
    int reads = 0;
    std::set<int> sizes;
};
PageRequests pageRequests(const ShellServer &server, const PagedList &list);
inline int pageReads(const ShellServer &server, const PagedList &list) {
    return pageRequests(server, list).reads;
}

} // namespace ui_testing
