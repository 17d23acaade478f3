// The books' backup copies, which replace their file whole or not at all, and the electronic invoicing
// records, which come back whatever their state.
#include "kit/AdminRows.h"

using namespace admin_testing;

namespace {

// The parameters are taken by value so that they live in the coroutine until the copy ends. The
// callers pass temporaries.
QCoro::Task<void> savedBackup(Books books, S::BackupInfo backup, QString path) {
    co_await books->saveBackup(std::move(backup), std::move(path));
}

// A missing file reads as "(none)", which keeps it apart from an empty one.
QString contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : u"(none)"_s;
}

TEST_F(LedgerTest, BackupCopiesReplaceTheirFileWholeOrNotAtAll) {
    const QTemporaryDir folder;
    const QString target = folder.filePath(u"copy.bak"_s);
    const QDateTime at(QDate(2024, 3, 2), QTime(8, 0), Qt::UTC);
    const std::string file(200'000, 'b');
    const std::string key = "GET " + workspaceBase + "/backups/b7";
    // A chunked reply announces no length, so the size recorded for the backup is what its bytes
    // can be measured against.
    ScriptedReply whole = ScriptedReply::file("application/octet-stream", file);
    whole.chunked = true;
    ScriptedReply cut = ScriptedReply::file("application/octet-stream", file);
    cut.dropAfter = 100'000;
    struct Row {
        const char *name;
        ScriptedReply reply;
        qint64 recorded;
        std::optional<const char *> code; // none: the copy is saved
    };
    // The file has 200'000 bytes. The first two rows record 200'001 and 199'999, so a copy that
    // arrives complete is refused for its size alone. The cut reply stops at 100'000 with the
    // right size recorded. The JSON answer is 2 bytes long and recorded as 2, so its size cannot
    // be what refuses it.
    const std::vector<Row> rows = {
        {"one byte short", whole, qint64(file.size()) + 1, "backup.failed"},
        {"one byte over", whole, qint64(file.size()) - 1, "backup.failed"},
        {"cut half way", cut, qint64(file.size()), std::nullopt},
        {"answered as JSON", ScriptedReply::json(200, "{}"), 2, std::nullopt},
    };
    QFile::remove(target);
    {
        // The block closes the file, so "old" is on the disk before the first copy starts.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Each row must fail and leave "old" behind, which is also the state the next row starts from.
    // Where a row gives no code, the failure alone is checked, not its kind.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        reply(key, r.reply);
        const std::exception_ptr error =
            failure(savedBackup(books(), {u"b7"_s, at, r.recorded, false}, target));
        ASSERT_TRUE(error);
        if (r.code) {
            const auto *server = api::errorAs<kit::ServerError>(error);
            ASSERT_TRUE(server);
            EXPECT_EQ(server->code, QString::fromLatin1(*r.code));
        }
        EXPECT_EQ(contents(target), u"old"_s);
        // Hidden entries are listed too, so a partial file left under a hidden name would show.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QList<QString>{u"copy.bak"_s});
    }

    // Whole: the file is replaced; a name that is a path makes no file outside the copy's own folder.
    reply("GET " + workspaceBase + "/backups/..%2F..%2Fevil", whole);
    // The slashes of the id travel as %2F, so it stays one segment of the request's path.
    run(savedBackup(books(), {u"../../evil"_s, at, qint64(file.size()), false}, target));
    EXPECT_EQ(contents(target), QString::fromStdString(file));
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(target) & others) << "only its owner reads the copy";
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadOwner);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QList<QString>{u"copy.bak"_s});
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).absoluteFilePath(u"../../evil"_s)));

    // An empty backup makes an empty file.
    ScriptedReply empty = ScriptedReply::file("application/octet-stream", "");
    // No bytes against a recorded size of 0 is a whole copy. The 200'000 bytes of the copy before
    // must be gone.
    empty.headers = {{"Content-Length", "0"}};
    reply(key, empty);
    run(savedBackup(books(), {u"b7"_s, at, 0, false}, target));
    EXPECT_EQ(contents(target), QString());

    // A name longer than any file name a disk takes copies all the same.
    const QString longName(300, u'n');
    // Common file systems stop at 255 bytes for a name, so 300 letters could not name a file
    // beside the target. The target was empty before, so its full contents come from this copy.
    reply("GET " + workspaceBase + "/backups/" + longName.toStdString(), whole);
    run(savedBackup(books(), {longName, at, qint64(file.size()), false}, target));
    EXPECT_EQ(contents(target), QString::fromStdString(file));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QList<QString>{u"copy.bak"_s});
}

QCoro::Task<S::ElectronicView> sentInvoice(Books books) {
    S::ElectronicView view = co_await books->sendElectronic(u"v1"_s);
    co_return view;
}
QCoro::Task<std::optional<S::TaxRegistrationView>> registrationOf(Books books) {
    std::optional<S::TaxRegistrationView> view = co_await books->taxRegistration();
    co_return view;
}

TEST_F(LedgerTest, ElectronicRecordsComeBackWhateverTheirState) {
    // A refusal arrives as an ordinary 200 reply, and the caller gets it as a value, not as an
    // error.
    replyJson("POST /electronic-invoices/send", R"({"state":"refused","number":"","isTotal":false})");
    const S::ElectronicView refused = run(sentInvoice(books()));
    EXPECT_EQ(refused.state, S::ElectronicState::refused);
    for (const S::ElectronicState state : {S::ElectronicState::waiting, S::ElectronicState::unanswered,
                                           S::ElectronicState::sent, S::ElectronicState::refused}) {
        S::ElectronicView view;
        view.state = state;
        EXPECT_EQ(view.isBinding(), state != S::ElectronicState::refused);
    }

    // A missing registration and a null one both read as none.
    for (const std::string answer : {"{}", R"({"registration":null})"}) {
        replyJson("GET /electronic-invoices/registration", answer);
        EXPECT_EQ(run(registrationOf(books())), std::nullopt);
    }
    reply("GET /electronic-invoices/registration", ScriptedReply::error(409, "einvoice.notRegistered"));
    const std::exception_ptr error = failure(registrationOf(books()));
    const auto *server = api::errorAs<kit::ServerError>(error);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->code, u"einvoice.notRegistered"_s);
    // A bare 204 is not taken for "no registration": a status the call does not expect is an error
    // of its own kind.
    reply("GET /electronic-invoices/registration", ScriptedReply::empty(204));
    const std::exception_ptr undocumented = failure(registrationOf(books()));
    EXPECT_TRUE(api::errorAs<api::UnexpectedResponseStatus>(undocumented));
}

} // namespace
