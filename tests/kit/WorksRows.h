// The works books tests' fixture and the server's records, shared by their two units.
#pragma once

#include "AccountingKit/Texts.h"
#include "kit/BooksRows.h"

namespace works_testing {

using namespace testing_support;
using namespace kit_testing;
using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

// The ids and versions here are repeated by hand in the paths and bodies the tests expect, p1 and
// 3 in this record, so a change here needs the same change there.
inline const std::string productionJson =
    R"({"id":"p1","version":3,"status":"waiting","date":"2024-06-01","number":41,)"
    R"("item":{"id":"i9","code":"9001","name":"Cake"},"quantity":"5","materialStoreId":"st1",)"
    R"("storeId":"st2","byTotal":false,"author":"sam","materials":[],"expenses":[],)"
    R"("materialsTotal":"0","expensesTotal":"0","total":"0","unitCost":"0"})";
// A single line; a test that needs a list puts the brackets around it.
inline const std::string lineJson =
    R"({"item":{"id":"m1","code":"1001","name":"Flour"},"quantity":"2","cost":"0.5"})";
// The quantity is text with a trailing zero, so that a save which rewrote 2.50 as 2.5 would show.
inline const std::string materialSheetJson =
    R"({"id":"ms1","version":2,"number":8,"date":"2024-06-02","groups":[],)"
    R"("items":[],"cells":[{"groupId":"g1","itemId":"m1","quantity":"2.50"}]})";
inline const std::string stockSheetJson =
    R"({"id":"ss1","version":5,"number":12,"date":"2024-06-03","in":[],)"
    R"("out":[],"groups":[]})";
inline const std::string customerJson =
    R"({"id":"wc1","number":12,"version":4,"name":"Rami","motorcycles":[]})";
// Joined from customerJson, which therefore has to stay defined above it. The card's version 6
// differs from its customer's 4, so mixing the two up would show.
inline const std::string jobCardJson = R"({"id":"j1","number":3,"version":6,"staff":"sam","customer":)" +
                                       customerJson +
                                       R"(,"receivedOn":"2024-06-01","type":"periodic","isFinished":false,)"
                                       R"("cost":"0","plan":{},"parts":[],"total":"0"})";
inline const std::string serviceSheetJson =
    R"({"id":"sv1","number":2,"version":3,"date":"2024-06-01","customerId":"wc1","works":[],"parts":[],)"
    R"("labour":"0","partsTotal":"0","total":"0","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
    R"("net":"0","isClosed":false})";
inline const std::string recallJson =
    R"({"id":"r1","version":2,"number":1,"date":"2024-06-01","vehicles":[]})";
// The figures agree with one another: 900 / 12 = 75 a month, and 9000 - 1200 = 7800 net.
inline const std::string assetJson =
    R"({"id":"a1","number":1,"version":8,"card":{"code":"F1","name":"Van",)"
    R"("purchaseDate":"2023-01-01","cost":"9000"},"yearly":"900","monthly":"75",)"
    R"("accumulated":"1200","net":"7800"})";
inline const std::string importJson = R"({"saved":true,"rows":1,"new":1,"unchanged":0,"errors":[]})";
inline const std::string tableJson = R"({"title":"T","columns":[],"rows":[]})";
// Starts with &, so it fits only after a target that already has a query.
inline const std::string stamp = "&language=ar";

class WorksBooksTest : public BooksRowsFixture {
protected:
    // The texts are shared by the whole process, so a test that switches the language would leak
    // it into the next one, whose targets expect language=ar.
    void TearDown() override { kit::Texts::shared().use(kit::Language::ar); }
};

// Views read from JSON that the test checks itself, so that a view missing a key fails here, not later.
template <class T> T view(const std::string &json) {
    return read<T>(json);
}

} // namespace works_testing
