// The row a record went to among a grid's rows (Grid::recordKey), looked for outwards from the row it stood
// at: the nearest row that holds it, the one after it before the one before it. The rows around it are
// looked through at once; past them a long grid's rows are searched in bands on the grids' pool while the
// caller goes on with the rows (the table taking them, its columns fitted), until it asks for the answer.
#pragma once

#include "AccountingUI/framework/RecordKeys.h"

#include <QString>

#include <memory>

namespace ui {

class RowSearch {
public:
    // Looks for `record` among `count` rows, from row `near` outwards. The pool reads the rows through
    // `keys` until row() answers (or the search is dropped): the caller changes none of them before.
    RowSearch(RecordKeys keys, const QString &record, int near, int count);
    ~RowSearch();
    RowSearch(const RowSearch &) = delete;
    RowSearch &operator=(const RowSearch &) = delete;

    // The row, or -1 when the record is not among the rows. Searches the bands the pool has not taken
    // yet itself, then waits for those it has.
    int row();

private:
    struct Bands;
    std::shared_ptr<Bands> bands; // none once answered
    int found = -1;
};

} // namespace ui
