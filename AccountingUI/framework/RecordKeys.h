// The records a grid's rows stand for (Grid::recordKey): a row's key as the screen reads it, and the search
// for a record among the rows outwards from the row it stood at, the key read inline row after row. A long
// report searched through calls no function per row: the screen's own reading of its records is compiled
// into the search.
#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace ui {

namespace keys {

// The rows `from` to `to` steps (excluded) away from row `near` among `count`, outwards, the one after it
// before the one before it: the first whose key is `record`, or none, or none once `nearer` is below `band`.
// Ids differ most at their end: the rest of a key is compared only past its length and last letter. Each
// key's letters are a block of their own, which the search waited for from memory row after row (a moved
// record read 100,000 keys at 55 ns each): the last letters of a few rows are fetched all at once, then
// those rows compared in order. A key is read again to be compared, since a view lasts only until the next
// one is read (a list makes its keys as they are read).
template <class Key>
int outwards(const Key &recordKey, const QString &record, int near, int count, int from, int to,
             const std::atomic<int> *nearer, int band) {
    constexpr int few = 64;
    const qsizetype size = record.size();
    const QChar last = record.back();
    // The rows after it and those before it are read in runs of their own, each in the order of its rows,
    // which the processor then fetches ahead of the search.
    std::array<int, few> after, before;
    const auto take = [&](int row) {
        if (row < 0 || row >= count)
            return -1;
        const QStringView key = recordKey(row);
        if (key.size() != size)
            return -1;
        __builtin_prefetch(key.data() + size - 1);
        return row;
    };
    const auto holds = [&](int row) {
        if (row < 0)
            return false;
        const QStringView key = recordKey(row);
        return key.back() == last && key == record;
    };
    for (int step = from; step < to; step += few) {
        if (nearer && nearer->load(std::memory_order_relaxed) < band)
            return -1;
        const int taken = std::min(to, step + few) - step;
        for (int i = 0; i < taken; ++i)
            after[size_t(i)] = take(near + step + i);
        for (int i = 0; i < taken; ++i)
            before[size_t(i)] = step + i > 0 ? take(near - step - i) : -1;
        for (int i = 0; i < taken; ++i) {
            if (holds(after[size_t(i)]))
                return after[size_t(i)];
            if (holds(before[size_t(i)]))
                return before[size_t(i)];
        }
    }
    return -1;
}

} // namespace keys

class RecordKeys {
public:
    RecordKeys() = default;
    RecordKeys(std::nullptr_t) {}
    // `key(row)` answers the record of a row, empty for none; it only reads the screen's records, on any
    // thread (the search runs on the grids' pool too).
    template <class Key>
    requires(!std::same_as<std::remove_cvref_t<Key>, RecordKeys> &&
             std::is_invocable_r_v<QStringView, const std::remove_cvref_t<Key> &, int>) RecordKeys(Key &&key)
        : read(std::make_shared<const Of<std::remove_cvref_t<Key>>>(std::forward<Key>(key))) {}

    explicit operator bool() const { return bool(read); }
    QStringView operator()(int row) const { return read->key(row); }
    // The first row from `from` to `to` steps away from `near` that holds `record` (keys::outwards).
    int outwards(const QString &record, int near, int count, int from, int to,
                 const std::atomic<int> *nearer = nullptr, int band = 0) const {
        return read->outwards(record, near, count, from, to, nearer, band);
    }

private:
    struct Reading {
        virtual ~Reading() = default;
        virtual QStringView key(int row) const = 0;
        virtual int outwards(const QString &record, int near, int count, int from, int to,
                             const std::atomic<int> *nearer, int band) const = 0;
    };
    template <class Key> struct Of final : Reading {
        explicit Of(Key given) : reads(std::move(given)) {}
        QStringView key(int row) const override { return reads(row); }
        int outwards(const QString &record, int near, int count, int from, int to,
                     const std::atomic<int> *nearer, int band) const override {
            return keys::outwards(reads, record, near, count, from, to, nearer, band);
        }
        Key reads;
    };
    std::shared_ptr<const Reading> read;
};

} // namespace ui
