// Files and devices read into memory under a cap: only a whole read gets through.
#include "AccountingKit/Downloads.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A device that hands out some bytes, then fails, as a disk or a network folder can part way.
class FailingDevice final : public QIODevice {
public:
    explicit FailingDevice(qint64 good) : good(good) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        if (given == good)
            return -1;
        const qint64 n = std::min(maxSize, good - given);
        std::fill(data, data + n, 'x');
        given += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 good;
    qint64 given = 0;
};

QString codeOf(const std::function<void()> &read) {
    try {
        read();
    } catch (const kit::ServerError &error) {
        return error.code;
    }
    return {};
}

TEST(CappedReads, AFileIsReadWholeUnderItsCapOrNotAtAll) {
    QTemporaryDir dir;
    QFile file(dir.filePath(u"rows.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
    file.close();
    EXPECT_EQ(kit::readFile(file.fileName(), 100).size(), 100);
    try {
        kit::readFile(file.fileName(), 99);
        ADD_FAILURE() << "read past the cap";
    } catch (const kit::ServerError &error) {
        EXPECT_EQ(error.code, u"client.fileTooLarge"_s);
    }
    EXPECT_EQ(codeOf([&] { kit::readFile(dir.filePath(u"absent.csv"_s), 100); }), u"client.fileUnreadable"_s);
    EXPECT_EQ(codeOf([&] { kit::readFile(dir.path(), 100); }), u"client.fileUnreadable"_s);
    // Opens, but the first read fails: this process's memory is unmapped at its start.
    EXPECT_EQ(codeOf([&] { kit::readFile(u"/proc/self/mem"_s, 100); }), u"client.fileUnreadable"_s);

    // A read that fails after some bytes, or before the first, gives nothing; a size that only shows while
    // reading is still held to the cap.
    for (const qint64 good : {0, 10, 200 * 1024}) {
        SCOPED_TRACE(good);
        FailingDevice device(good);
        EXPECT_EQ(codeOf([&] { kit::readDevice(device, 1024 * 1024); }), u"client.fileUnreadable"_s);
    }
    FailingDevice endless(2 * 1024 * 1024);
    EXPECT_EQ(codeOf([&] { kit::readDevice(endless, 1024 * 1024); }), u"client.fileTooLarge"_s);
    QByteArray bytes("abc");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(kit::readDevice(buffer, 3), bytes);
}

} // namespace
