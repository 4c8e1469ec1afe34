/*
 * Drives a PreferenceStore through its public calls and compares three views: what the store
 * answers, what a reopened store answers, and what the rows and bytes on disk say when read
 * directly with SQLite. Changes live in memory until Save, Close or the destructor writes them,
 * and a clean close also refreshes the backup copies, so many tests put a store in an inner scope
 * to control when that happens. The later tests start from damaged, missing or foreign files and
 * from folders that cannot be written, and look at the notices, log entries and files set aside.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"
#include "support/TestSupport.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;

using testsupport::LogCapture;
using testsupport::TempFolder;

using testsupport::ReadFile;
using testsupport::WriteFile;

// The same seed gives the same bytes on each run, so a failure can be repeated. Tests that need to
// tell two damaged files apart use different seeds.
std::string RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
    {
        // Keeps the low 8 bits of each draw; zero bytes can occur, which is why the length is
        // carried by the string.
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// What the file itself holds, read past the store: key → (kind, SQLite storage class of the value).
std::map<std::string, std::pair<std::string, int>> RowsInFile(const fs::path& path)
{
    std::map<std::string, std::pair<std::string, int>> rows;
    sqlite3* db = nullptr;
    // Read-only, so the check cannot create or change the file it looks at.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        // A fatal ASSERT can be used only in functions that return void; this one records the
        // failure and returns no rows.
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &query, nullptr) != SQLITE_OK)
    {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    // The statement stays null when it did not compile, and the loop is then skipped.
    while (query != nullptr && sqlite3_step(query) == SQLITE_ROW)
    {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        // Takes the length from SQLite rather than from a terminating zero, so the key arrives
        // whole whatever bytes it has.
        std::string keyText(key, static_cast<size_t>(sqlite3_column_bytes(query, 0)));
        // The value itself is never fetched as text: a conversion would leave its storage class
        // undefined, and that class is what the tests compare.
        rows[keyText] = {reinterpret_cast<const char*>(sqlite3_column_text(query, 1)),
                         sqlite3_column_type(query, 2)};
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

// Builds or changes a database without the store; a missing file is created. Used to make files
// that SQLite accepts but the store may not.
void RunSql(const fs::path& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before the original is freed, since the message is still needed for the assertion.
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked last, so that the connection is closed even when the SQL failed.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The keys come out in the map's sorted order, not in the order they were set, so the expected
// lists are written sorted.
std::vector<std::string> KeysOf(const std::map<std::string, std::pair<std::string, int>>& rows)
{
    std::vector<std::string> keys;
    for (const auto& [key, row] : rows)
    {
        keys.push_back(key);
    }
    return keys;
}

// Leaves a good save with known values and both copies holding them (copies are taken at clean closes).
void MakeGoodSaveWithCopy(const fs::path& folder)
{
    {
        // First run: opening makes an empty copy, and the close moves that to prefs.db.bak.1 and
        // writes a new prefs.db.bak with these values.
        PreferenceStore store(folder);
        store.SetInt("Coin", 120);
        store.SetFloat("Volume", 0.1f);
        store.SetString("ClubInfo_1", "{\"Id\":1}");
        ASSERT_TRUE(store.Save());
    }
    // Second run: it changes nothing, but its close at the end of this function moves the filled
    // copy to prefs.db.bak.1 and makes another, so that both hold the values.
    PreferenceStore reopened(folder);
    ASSERT_FALSE(reopened.Recovered());
}

using Value = std::variant<int32_t, float, std::string>;

// The type held by the variant decides the kind: Store picks the setter from it and ExpectHolds
// the getter.
struct Entry
{
    std::string key;
    Value value;
};

// Values at the edges of their types, and texts that break careless SQL: quotes, wildcards,
// statements, an empty key, bytes that are not UTF-8. The keys are all different, so the number of
// entries is also the expected count of the store.
const std::vector<Entry>& AwkwardEntries()
{
    // SQLite turns a NaN bound as a number into NULL, so the NotANumber entry needs more than a
    // plain write and read of the column.
    static const std::vector<Entry> s_Entries = {
        {"Zero", int32_t{0}},
        {"Lowest", std::numeric_limits<int32_t>::min()},
        {"Highest", std::numeric_limits<int32_t>::max()},
        {"Tenth", 0.1f},
        {"Third", 1.0f / 3.0f},
        {"NegativeZero", -0.0f},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Huge", std::numeric_limits<float>::max()},
        {"Infinite", -std::numeric_limits<float>::infinity()},
        {"NotANumber", std::numeric_limits<float>::quiet_NaN()},
        {"Empty", std::string()},
        {"it's a \"quoted\" key", std::string("it's a \"quoted\" text")},
        {"key with spaces and 100%_", std::string("50% _off_")},
        {"俱乐部_1", std::string("武馆 中文")},
        {"'); DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
        {"", std::string("the empty key")},
        {"NotUtf8", std::string("\xff\xfe\x80 raw bytes")},
        {"Record", std::string("{\"Id\":2,\"Arenas\":[{\"Type\":3,\"Level\":1}],\"Recruit\":null}")},
        {"Long", std::string(200000, 'x')},
    };
    return s_Entries;
}

void Store(PreferenceStore& store, const Entry& entry)
{
    // get_if gives null when the variant holds another type. After int and float only the string
    // is left, so the std::get in the last branch cannot throw.
    if (const auto* i = std::get_if<int32_t>(&entry.value))
    {
        store.SetInt(entry.key, *i);
    }
    else if (const auto* f = std::get_if<float>(&entry.value))
    {
        store.SetFloat(entry.key, *f);
    }
    else
    {
        store.SetString(entry.key, std::get<std::string>(entry.value));
    }
}

void ExpectHolds(const PreferenceStore& store, const Entry& entry)
{
    SCOPED_TRACE("key '" + entry.key + "'");
    // Stops here for an absent key, since the reads below would only report the default.
    ASSERT_TRUE(store.HasKey(entry.key));
    if (const auto* i = std::get_if<int32_t>(&entry.value))
    {
        // 77 is not a value of any entry, so a read that fell back to the default cannot pass for
        // the stored one.
        EXPECT_EQ(store.GetInt(entry.key, 77), *i);
    }
    else if (const auto* f = std::get_if<float>(&entry.value))
    {
        // Compared as bits because == would fail for NaN, which differs from itself, and would
        // accept 0.0 for -0.0.
        EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(entry.key, 77.0f)), std::bit_cast<uint32_t>(*f));
    }
    else
    {
        // FindString tells a stored empty text from an absent one; GetString with its usual
        // default would return "" for both.
        EXPECT_EQ(store.FindString(entry.key), std::get<std::string>(entry.value));
    }
}

TEST(PreferenceStore, EveryKindReadsBackBitForBitAfterAReopen)
{
    TempFolder folder;
    {
        PreferenceStore store(folder.Path());
        for (const auto& entry : AwkwardEntries())
        {
            Store(store, entry);
        }
        ASSERT_TRUE(store.Save());
    }
    // The first store is closed by now, so these answers come from the file and not from its
    // memory.
    PreferenceStore reopened(folder.Path());
    EXPECT_FALSE(reopened.Recovered());
    // A smaller count would mean that two of the awkward keys had fallen together into one.
    EXPECT_EQ(reopened.Count(), AwkwardEntries().size());
    for (const auto& entry : AwkwardEntries())
    {
        ExpectHolds(reopened, entry);
    }

    // Numbers must be stored as numbers and not as text. A missing row would appear here as an
    // empty pair and fail the comparison.
    auto rows = RowsInFile(folder / "prefs.db");
    EXPECT_EQ(rows["Highest"], std::make_pair(std::string("int"), SQLITE_INTEGER));
    EXPECT_EQ(rows["Tenth"], std::make_pair(std::string("float"), SQLITE_FLOAT));
    EXPECT_EQ(rows["俱乐部_1"], std::make_pair(std::string("string"), SQLITE_TEXT));
}

TEST(PreferenceStore, ASetOfAnotherKindReplacesTheKey)
{
    TempFolder folder;
    {
        PreferenceStore store(folder.Path());
        store.SetInt("Level", 3);
        store.SetFloat("Level", 2.5f);
        // The default of -1 comes back: the integer 3 is gone, and 2.5 is not converted to 2.
        EXPECT_EQ(store.GetInt("Level", -1), -1);
        EXPECT_EQ(store.GetFloat("Level"), 2.5f);
        EXPECT_EQ(store.Count(), 1u);
        store.SetString("Name", "old");
        ASSERT_TRUE(store.Save());
        // Unlike Level, which changed kind before it was ever written, Name already has a row in
        // the file that must now change its kind.
        store.SetInt("Name", 9); // a saved text becomes an integer
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reopened(folder.Path());
    EXPECT_EQ(reopened.GetFloat("Level"), 2.5f);
    EXPECT_EQ(reopened.GetInt("Name"), 9);
    // No trace of the old text may remain readable under the same key.
    EXPECT_EQ(reopened.FindString("Name"), std::nullopt);
    auto rows = RowsInFile(folder / "prefs.db");
    // One row each for Level and Name; a changed kind must not leave a second row behind.
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows["Name"].first, "int");
}

TEST(PreferenceStore, AbsentKeysAndOtherKindsReadAsTheDefault)
{
    // A store without a file, enough for rules that do not depend on the disk.
    PreferenceStore store = PreferenceStore::InMemory();
    store.SetInt("Int", 5);
    store.SetFloat("Float", 1.5f);
    store.SetString("Text", "hello");

    EXPECT_FALSE(store.HasKey("Missing"));
    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(store.GetString("Missing"), "");
    EXPECT_EQ(store.FindString("Missing"), std::nullopt);
    EXPECT_EQ(store.GetInt("Missing", 42), 42);

    // A key of another kind is treated like an absent one: 1.5 is not cut to 1, and "hello" is not
    // parsed.
    EXPECT_EQ(store.GetInt("Float", 7), 7);
    EXPECT_EQ(store.GetInt("Text", 7), 7);
    EXPECT_EQ(store.GetFloat("Int", 7.5f), 7.5f);
    EXPECT_EQ(store.GetString("Int", "fallback"), "fallback");
    EXPECT_EQ(store.FindString("Float"), std::nullopt);
    EXPECT_EQ(store.GetString("Text", "fallback"), "hello");
    // HasKey ignores the kind, so it can be true where a getter still returns its default.
    EXPECT_TRUE(store.HasKey("Float"));

    EXPECT_TRUE(store.IsDirty());
    // Saving in memory succeeds and clears the dirty state. A store whose folder cannot be used
    // behaves differently: its Save returns false.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(store.FilePath().empty());
    EXPECT_TRUE(store.Notices().empty());
}

TEST(PreferenceStore, DeletesReachTheFileOnlyAtSave)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    PreferenceStore store(folder.Path());
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.SetString("C", "three");
    ASSERT_TRUE(store.Save());

    // From here to the next Save the store and the file disagree on purpose: the store has only C
    // left, while the file still lists A, B and C.
    store.DeleteKey("A");
    store.SetInt("B", 20);
    store.DeleteKey("B"); // changed and deleted between two saves
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(KeysOf(RowsInFile(file)), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_TRUE(store.Save());
    // B had a pending change and then a delete; the delete is the later one and must win, or its
    // row would come back.
    EXPECT_EQ(KeysOf(RowsInFile(file)), (std::vector<std::string>{"C"}));

    store.SetInt("D", 4);
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    store.SetFloat("E", 5.0f); // set after the wipe: must survive it
    EXPECT_EQ(store.Count(), 1u);
    // The wipe has happened only in memory, so both saved rows are still there and E is not yet.
    EXPECT_EQ(KeysOf(RowsInFile(file)), (std::vector<std::string>{"C", "D"}));
    ASSERT_TRUE(store.Save());
    // The save must clear the old rows before it writes the new ones; the other way round E would
    // be lost as well.
    EXPECT_EQ(KeysOf(RowsInFile(file)), (std::vector<std::string>{"E"}));

    // Deleting an absent key changes nothing, so it must not cause a write.
    store.DeleteKey("NeverThere");
    EXPECT_FALSE(store.IsDirty());
}

TEST(PreferenceStore, SaveWithNothingChangedLeavesTheFileAlone)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    PreferenceStore store(folder.Path());
    store.SetInt("Coin", 10);
    store.SetFloat("Rate", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());
    // Bytes and time are both noted, because a rewrite with equal content would show only in the
    // time.
    const std::string bytes = ReadFile(file);
    const auto written = fs::last_write_time(file);

    // Writing the values already held changes nothing either.
    store.SetInt("Coin", 10);
    // NaN is not equal to itself, so comparing with == would see a change here and mark the store
    // dirty.
    store.SetFloat("Rate", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store.IsDirty());
    // A write would need the journal; a directory in its place makes any write fail.
    fs::create_directory(folder / "prefs.db-journal");
    // True even though a write is now impossible, which shows that none was tried.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(file), bytes);
    EXPECT_EQ(fs::last_write_time(file), written);
    // Cleared away before the store is closed at the end of the test.
    fs::remove(folder / "prefs.db-journal");
}

TEST(PreferenceStore, TheDestructorAndAMovedStoreFlush)
{
    TempFolder folder;
    {
        PreferenceStore first(folder.Path());
        first.SetInt("Unsaved", 1);
        // The change not yet saved must travel along with the move, since only second is left to
        // write it.
        PreferenceStore second = std::move(first);
        // At the end of this scope second is destroyed before first. The moved-from store must
        // then write nothing, or it could overwrite what second has just saved.
        second.SetInt("AfterMove", 2);
    }
    PreferenceStore reopened(folder.Path());
    EXPECT_EQ(reopened.GetInt("Unsaved"), 1);
    EXPECT_EQ(reopened.GetInt("AfterMove"), 2);
}

TEST(PreferenceStore, AFailedSaveKeepsTheChangesForTheNextTry)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    LogCapture log;
    PreferenceStore store(folder.Path());
    store.SetInt("Coin", 1);
    ASSERT_TRUE(store.Save());

    // The state with Coin = 1, which the failed saves below must leave byte for byte.
    const std::string saved = ReadFile(file);
    store.SetInt("Coin", 2);
    store.SetString("New", "value");
    fs::create_directory(folder / "prefs.db-journal"); // the transaction cannot start its journal
    EXPECT_FALSE(store.Save());
    // The second try fails for the same reason and must not add a second error to the log.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(ReadFile(file), saved);
    auto errors = log.At(LogLevel::Error);
    // Fatal when the count is wrong, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u) << "the same failure is told once";
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    fs::remove(folder / "prefs.db-journal");
    // No value is set again in between; both pending changes have to come from what the failed
    // saves kept.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
    // Opened while the first store is still alive, so the values can only have come from the Save
    // above and not from a flush in its destructor.
    PreferenceStore reopened(folder.Path());
    EXPECT_EQ(reopened.GetInt("Coin"), 2);
    EXPECT_EQ(reopened.GetString("New"), "value");
}

TEST(PreferenceStore, CleanClosesKeepTwoGenerationsOfCopies)
{
    // The generations move like this: opening makes an empty copy; the first close turns it into
    // the older one and copies {Coin}; the second close makes {Coin} the older one and copies
    // {Coin, Name}.
    TempFolder folder;
    const fs::path copy = folder / "prefs.db.bak";
    const fs::path older = folder / "prefs.db.bak.1";
    {
        PreferenceStore store(folder.Path());
        EXPECT_TRUE(fs::exists(copy)) << "a new save has its first copy at once";
        store.SetInt("Coin", 5);
    }
    EXPECT_EQ(RowsInFile(copy)["Coin"].first, "int") << "the clean close refreshes the copy";
    EXPECT_TRUE(RowsInFile(older).empty()) << "the first copy became the older one";
    {
        PreferenceStore store(folder.Path());
        store.SetString("Name", "club");
        ASSERT_TRUE(store.Save());
        // Save writes prefs.db only. The copy waits for the close, so it still shows the state
        // before this run.
        EXPECT_EQ(KeysOf(RowsInFile(copy)), (std::vector<std::string>{"Coin"})) << "not refreshed while open";
    }
    EXPECT_EQ(KeysOf(RowsInFile(copy)), (std::vector<std::string>{"Coin", "Name"}));
    EXPECT_EQ(KeysOf(RowsInFile(older)), (std::vector<std::string>{"Coin"}));
    // No file under this name may be left over once a close has finished.
    EXPECT_FALSE(fs::exists(folder / "prefs.db.bak-new"));
}

TEST(PreferenceStore, ARunThatSetsAValueAsideLeavesTheCopiesAsTheyWere)
{
    TempFolder folder;
    MakeGoodSaveWithCopy(folder.Path());
    // Both copies are kept as bytes, so that even a rewrite with the same entries would be
    // noticed.
    const std::string copyBefore = ReadFile(folder / "prefs.db.bak");
    const std::string olderBefore = ReadFile(folder / "prefs.db.bak.1");
    {
        LogCapture log;
        PreferenceStore store(folder.Path());
        // With nothing to move, SetAside returns false.
        EXPECT_FALSE(store.SetAside("Missing", "Missing_Damaged"));
        // Moves the value to the new key with its kind, so the old key is free for a fresh value
        // and the damaged one can still be examined.
        ASSERT_TRUE(store.SetAside("Coin", "Coin_Damaged"));
        EXPECT_FALSE(store.HasKey("Coin"));
        EXPECT_EQ(store.KindOf("Coin_Damaged"), engine::PreferenceKind::Int);
        EXPECT_EQ(store.GetInt("Coin_Damaged"), 120);
        store.SetInt("Coin", 0);
    }
    // The close did write prefs.db but skipped the copies: both still hold Coin = 120, while the
    // save itself now has 0.
    EXPECT_EQ(ReadFile(folder / "prefs.db.bak"), copyBefore);
    EXPECT_EQ(ReadFile(folder / "prefs.db.bak.1"), olderBefore);
    const auto rows = RowsInFile(folder / "prefs.db");
    EXPECT_EQ(rows.at("Coin_Damaged").first, "int") << "the damaged value keeps its kind";

    // The next clean run refreshes again; the older generation still holds the state before the damage.
    {
        // An empty run is enough, since a clean close refreshes the copies even when nothing
        // changed.
        PreferenceStore store(folder.Path());
    }
    EXPECT_EQ(RowsInFile(folder / "prefs.db.bak").count("Coin_Damaged"), 1u);
    // The former newest copy has become the older one unchanged. One more clean close would
    // replace it, so the good value stays reachable for a single clean run.
    EXPECT_EQ(ReadFile(folder / "prefs.db.bak.1"), copyBefore);
}

TEST(PreferenceStore, ARandomFileIsSetAsideAndTheBackupTakesOver)
{
    TempFolder folder;
    MakeGoodSaveWithCopy(folder.Path());
    const std::string garbage = RandomBytes(4096, 7);
    const std::string journal = RandomBytes(512, 8);
    WriteFile(folder / "prefs.db", garbage);
    // A leftover journal with its own random bytes, to follow where it goes separately from the
    // save.
    WriteFile(folder / "prefs.db-journal", journal);

    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_TRUE(store.Recovered());
    EXPECT_EQ(store.GetInt("Coin"), 120);
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("Volume")), std::bit_cast<uint32_t>(0.1f));
    EXPECT_EQ(store.GetString("ClubInfo_1"), "{\"Id\":1}");

    EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1"), garbage);
    // SQLite looks for a journal under the database name plus "-journal". Renamed this way, the
    // damaged file and its journal still belong together.
    EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1-journal"), journal);
    // A journal left in the old place would lie beside the restored save, and SQLite could take it
    // for that file's own unfinished transaction.
    EXPECT_FALSE(fs::exists(folder / "prefs.db-journal"));
    EXPECT_TRUE(fs::exists(folder / "prefs.db.bak"));

    ASSERT_EQ(store.Notices().size(), 1u);
    const std::string& notice = store.Notices()[0];
    EXPECT_NE(notice.find((folder / "prefs.db.damaged-1").string()), std::string::npos) << notice;
    EXPECT_NE(notice.find((folder / "prefs.db.bak").string()), std::string::npos) << notice;
    // The notice and the log entry carry the same text, once each.
    EXPECT_EQ(log.At(LogLevel::Warning), store.Notices());

    // The restored save is a normal one from here on.
    store.SetInt("Coin", 121);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(RowsInFile(folder / "prefs.db")["Coin"].first, "int");
    // A second store reads the file while the first is open, so 121 must have been written by the
    // Save.
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("Coin"), 121);
}

TEST(PreferenceStore, AMissingSaveWithItsCopyBesideItGoesOnFromTheCopy)
{
    TempFolder folder;
    MakeGoodSaveWithCopy(folder.Path());
    // Only the save goes; with the copies still there, this is a loss to repair and not a first
    // start.
    fs::remove(folder / "prefs.db");

    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Coin"), 120);
    EXPECT_EQ(store.GetString("ClubInfo_1"), "{\"Id\":1}");
    ASSERT_EQ(store.Notices().size(), 1u);
    EXPECT_NE(store.Notices()[0].find("missing"), std::string::npos) << store.Notices()[0];
    // Looked at while the store is still open, so this is about the start alone and not about the
    // refresh at the close.
    EXPECT_EQ(RowsInFile(folder / "prefs.db.bak")["Coin"].first, "int")
        << "the copy is not replaced by an empty save";
}

TEST(PreferenceStore, WithNoUsableBackupADamagedFileGivesANewSave)
{
    // copyBytes is used only when writeCopy is set; otherwise the folder has no copy at all.
    struct Case
    {
        const char* name;
        bool writeCopy;
        std::string copyBytes;
    };
    // A file with SQLite's header but cut short: opens, then fails its check.
    std::string cutShort;
    {
        TempFolder source;
        MakeGoodSaveWithCopy(source.Path());
        cutShort = ReadFile(source / "prefs.db");
        // Half of a real save keeps a valid header at the front while the pages it refers to are
        // missing.
        cutShort.resize(cutShort.size() / 2);
    }
    const std::vector<Case> cases = {
        {"no copy", false, ""},
        {"copy of random bytes", true, RandomBytes(8192, 3)},
        {"copy cut short", true, cutShort},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string garbage = RandomBytes(1000, 11);
        WriteFile(folder / "prefs.db", garbage);
        if (c.writeCopy)
        {
            WriteFile(folder / "prefs.db.bak", c.copyBytes);
        }

        LogCapture log;
        PreferenceStore store(folder.Path());
        // True although nothing could be brought back: it says that a damaged save was found and
        // set aside, not that its values returned.
        EXPECT_TRUE(store.Recovered());
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1"), garbage);
        ASSERT_EQ(store.Notices().size(), 1u);
        EXPECT_NE(store.Notices()[0].find("new save"), std::string::npos) << store.Notices()[0];
        // Losing the old save is a warning. No error is logged, because the new save works
        // normally.
        EXPECT_EQ(log.At(LogLevel::Warning).size(), 1u);
        EXPECT_TRUE(log.At(LogLevel::Error).empty());

        store.SetInt("Fresh", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(KeysOf(RowsInFile(folder / "prefs.db")), (std::vector<std::string>{"Fresh"}));
        // Closed by hand, so that the refreshed copy can be read while the test goes on.
        store.Close();
        EXPECT_EQ(KeysOf(RowsInFile(folder / "prefs.db.bak")), (std::vector<std::string>{"Fresh"}))
            << "the copy now is the new save's";
        // Applies only where an unusable copy was put there: the refresh must drop it instead of
        // moving it to the older place.
        if (c.writeCopy)
        {
            EXPECT_FALSE(fs::exists(folder / "prefs.db.bak.1"))
                << "an unusable copy is not kept as the older one";
        }
    }
}

TEST(PreferenceStore, EachDamagedStartTakesTheNextFreeName)
{
    TempFolder folder;
    const std::string first = RandomBytes(300, 1);
    const std::string second = RandomBytes(300, 2);
    WriteFile(folder / "prefs.db", first);
    LogCapture log;
    {
        PreferenceStore store(folder.Path());
        EXPECT_TRUE(store.Recovered());
    }
    // The first run has left a sound save and a copy behind. Both are overwritten, so the second
    // start meets new damage.
    WriteFile(folder / "prefs.db", second);
    WriteFile(folder / "prefs.db.bak", RandomBytes(300, 4));
    PreferenceStore store(folder.Path());
    EXPECT_TRUE(store.Recovered());
    EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1"), first);
    // damaged-1 is taken from the first start, so the second file gets the next number and the
    // first keeps its bytes.
    EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-2"), second);
    EXPECT_NE(store.Notices().at(0).find("damaged-2"), std::string::npos);
}

TEST(PreferenceStore, AFileThatIsNotOurTableCountsAsDamaged)
{
    // The layout the store accepts. The value column has no declared type, so SQLite keeps each
    // value as inserted, and a text under the kind int really stays a text.
    const std::string goodTable =
        "CREATE TABLE prefs (\"key\" TEXT PRIMARY KEY NOT NULL, \"kind\" TEXT NOT NULL, \"value\");";
    struct Case
    {
        const char* name;
        std::string sql;
        bool damaged;
    };
    // The first case is the control: it shows that a table made by hand is accepted, so the others
    // fail for their one difference. 4294967296 is 2 to the power of 32; cut to 32 bits it would
    // read as 0, so the range has to be checked before narrowing.
    const std::vector<Case> cases = {
        {"our own table", goodTable + "INSERT INTO prefs VALUES ('Coin', 'int', 5);", false},
        {"missing the kind column", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value);", true},
        {"key without a primary key", "CREATE TABLE prefs (key TEXT, kind TEXT, value);", true},
        {"only another table", "CREATE TABLE scores (name TEXT, points INTEGER);", true},
        {"unknown kind", goodTable + "INSERT INTO prefs VALUES ('Music', 'bool', 1);", true},
        {"int holding a text", goodTable + "INSERT INTO prefs VALUES ('Coin', 'int', 'lots');", true},
        {"int out of range", goodTable + "INSERT INTO prefs VALUES ('Coin', 'int', 4294967296);", true},
        {"string holding a blob", goodTable + "INSERT INTO prefs VALUES ('Name', 'string', x'00ff');", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // These are all sound SQLite databases, so an integrity check alone would pass them;
        // layout and contents decide.
        RunSql(folder / "prefs.db", c.sql);
        const std::string bytes = ReadFile(folder / "prefs.db");

        LogCapture log;
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.Recovered(), c.damaged);
        if (c.damaged)
        {
            // There is no copy in this folder, so a damaged file leads to an empty new save.
            EXPECT_EQ(store.Count(), 0u);
            EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1"), bytes);
            EXPECT_EQ(log.At(LogLevel::Warning).size(), 1u);
        }
        else
        {
            EXPECT_EQ(store.GetInt("Coin"), 5);
            EXPECT_FALSE(fs::exists(folder / "prefs.db.damaged-1"));
        }
    }
}

// Save folders that cannot hold a file: the game still runs, in memory.
void ExpectWorksInMemoryOnly(const fs::path& saveFolder)
{
    // Expects the store to answer from memory while each Save reports failure. The trouble is told
    // once, as one error and one notice, however often Save is tried.
    LogCapture log;
    PreferenceStore store(saveFolder);
    // The intended path is still reported, unlike a store made with InMemory, whose path is empty.
    EXPECT_EQ(store.FilePath(), saveFolder / "prefs.db");
    store.SetInt("Coin", 3);
    store.SetString("Name", "club");
    EXPECT_EQ(store.GetInt("Coin"), 3);
    EXPECT_EQ(store.GetString("Name"), "club");
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
    EXPECT_EQ(store.Notices().size(), 1u);
    // Also false for a damaged file that could not be moved: nothing was set aside, so nothing was
    // recovered.
    EXPECT_FALSE(store.Recovered());
}

TEST(PreferenceStore, AFileInThePlaceOfTheFolderKeepsTheGameInMemory)
{
    TempFolder folder;
    WriteFile(folder / "taken", "a file, not a folder");
    ExpectWorksInMemoryOnly(folder / "taken");
    // Here the parent is the file, so the folder cannot be created either.
    ExpectWorksInMemoryOnly(folder / "taken" / "below");
    EXPECT_EQ(ReadFile(folder / "taken"), "a file, not a folder");
}

TEST(PreferenceStore, AReadOnlyFolderKeepsTheGameInMemoryAndItsFileUntouched)
{
    if (::geteuid() == 0)
    {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    TempFolder folder;
    fs::create_directory(folder / "empty");
    // Without write permission the files inside can be listed and read, but none can be created,
    // renamed or removed.
    fs::permissions(folder / "empty", fs::perms::owner_read | fs::perms::owner_exec);
    ExpectWorksInMemoryOnly(folder / "empty");

    // A damaged file that cannot be moved aside stays exactly as it is.
    fs::create_directory(folder / "damaged");
    const std::string garbage = RandomBytes(2048, 5);
    WriteFile(folder / "damaged" / "prefs.db", garbage);
    // Set only after the damaged file is in place, since writing it needs the permission that is
    // taken away here.
    fs::permissions(folder / "damaged", fs::perms::owner_read | fs::perms::owner_exec);
    ExpectWorksInMemoryOnly(folder / "damaged");
    EXPECT_EQ(ReadFile(folder / "damaged" / "prefs.db"), garbage);

    // Removing entries from a folder needs write permission on it, so it is given back before the
    // temporary folder goes out of scope.
    fs::permissions(folder / "empty", fs::perms::owner_all);
    fs::permissions(folder / "damaged", fs::perms::owner_all);
}

} // namespace
