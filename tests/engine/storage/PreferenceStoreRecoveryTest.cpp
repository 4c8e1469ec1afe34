// The saved game survives damage and kills: whatever happens to prefs.db, the next start goes on from
// the newest good state and the copies still hold it.
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "support/TestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;
using testsupport::LogCapture;
using testsupport::TempFolder;

using testsupport::ReadFile;
using testsupport::WriteFile;

// The value of an int entry as the file holds it, read past the store; -1 when absent or unreadable.
int IntInFile(const fs::path& path, const std::string& key)
{
    // Opened read-only, so a missing file is not created by looking at it; the open just fails and
    // -1 stays.
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 'int'", -1, &query,
                               nullptr) == SQLITE_OK)
        {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the key text.
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW)
            {
                value = sqlite3_column_int(query, 0);
            }
        }
        // The statement has to go before the connection: sqlite3_close refuses to close while one
        // is still alive. Finalizing a null statement does nothing.
        sqlite3_finalize(query);
    }
    // Stands outside the if because a failed open can still hand back a handle that must be
    // released.
    sqlite3_close(db);
    return value;
}

std::string Pragma(const fs::path& path, const char* sql)
{
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
        {
            // SQLite converts a number to text here, so a page size arrives as "4096" and the
            // caller parses it.
            answer = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return answer;
}

// Number of Record_ entries in the played save. With Coin a whole save counts 41 entries, and the
// last record is Record_39 with "value 39".
constexpr int s_Keys = 40;

// A save that has been played and closed cleanly twice: prefs.db and both copies hold Coin = 120 and
// a few dozen other keys.
void MakePlayedSave(const fs::path& folder)
{
    // Two runs are needed because a close moves the previous copy to prefs.db.bak.1. After the
    // first run the older copy is still the empty one made when the save was new; after the second
    // both hold Coin = 120.
    for (int run = 0; run < 2; ++run)
    {
        // Lives for one round only, so its destructor makes the clean close that refreshes the
        // copies.
        PreferenceStore store(folder);
        store.SetInt("Coin", 120);
        for (int i = 0; i < s_Keys; ++i)
        {
            store.SetString("Record_" + std::to_string(i), "value " + std::to_string(i));
        }
    }
}

// Flips one byte inside the key index of prefs.db, where the quick check does not look.
void DamageTheIndex(const fs::path& file)
{
    // SQLite numbers pages from 1, so the last byte of page p is at p * pageSize - 1. For
    // instance, root page 3 with pages of 4096 bytes gives offset 12287.
    const int pageSize = std::stoi(Pragma(file, "PRAGMA page_size"));
    const std::string rootPage =
        Pragma(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
    // An empty answer would make the stoi below throw. A failed ASSERT leaves this helper only,
    // not the test that called it.
    ASSERT_FALSE(rootPage.empty());
    std::string bytes = ReadFile(file);
    // The index is one leaf page; its cells fill the page from the end, the last byte is a row id.
    const size_t last = static_cast<size_t>(std::stoi(rootPage)) * static_cast<size_t>(pageSize) - 1;
    ASSERT_LT(last, bytes.size());
    // XOR with a mask that is not zero is certain to change the byte, whatever it held.
    bytes[last] = static_cast<char>(bytes[last] ^ 0x5A);
    WriteFile(file, bytes);
    ASSERT_EQ(Pragma(file, "PRAGMA quick_check"), "ok") << "the fixture must hit what the quick check misses";
    // The full check also matches index entries against table rows, so the altered row id shows up
    // here.
    ASSERT_NE(Pragma(file, "PRAGMA integrity_check"), "ok");
}

// Makes one more ordinary start and close on a folder from MakePlayedSave, then reads the three
// files directly. The count of 41 shows that no entry was lost or added on the way.
void ExpectGoesOnFromTheCopy(const fs::path& folder)
{
    LogCapture log;
    {
        PreferenceStore store(folder);
        EXPECT_EQ(store.GetInt("Coin"), 120);
        EXPECT_EQ(store.GetString("Record_" + std::to_string(s_Keys - 1)),
                  "value " + std::to_string(s_Keys - 1));
        EXPECT_EQ(store.Count(), static_cast<size_t>(s_Keys + 1));
    }
    // Read only after the store is closed, because that close refreshes the copies and must not
    // push the good state out of them.
    EXPECT_EQ(IntInFile(folder / "prefs.db", "Coin"), 120);
    EXPECT_EQ(IntInFile(folder / "prefs.db.bak", "Coin"), 120) << "the copy still holds the good state";
    EXPECT_EQ(IntInFile(folder / "prefs.db.bak.1", "Coin"), 120);
}

TEST(PreferenceStoreRecovery, ADamagedOrBlankSaveIsSetAsideAndTheCopyTakesOver)
{
    struct Case
    {
        const char* name;
        std::function<void(const fs::path& file)> damage;
    };
    const std::vector<Case> cases = {
        {"an empty file", [](const fs::path& file) { WriteFile(file, ""); }},
        // What a restore cut short left before restores were moved into place: a database with nothing.
        {"a blank database",
         [](const fs::path& file)
         {
             // The old file goes first, so that SQLite starts a new database instead of changing
             // the played one.
             fs::remove(file);
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             // SQLite writes nothing for a database that was merely opened. Setting user_version
             // forces the first page out, which makes this case differ from the empty file above.
             sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"index damage", [](const fs::path& file) { DamageTheIndex(file); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        MakePlayedSave(folder.Path());
        c.damage(folder / "prefs.db");
        // Taken before the store starts, since the start moves this file away.
        const std::string damaged = ReadFile(folder / "prefs.db");
        {
            LogCapture log;
            PreferenceStore store(folder.Path());
            EXPECT_TRUE(store.Recovered());
            EXPECT_EQ(store.GetInt("Coin"), 120);
            ASSERT_EQ(log.At(LogLevel::Warning).size(), 1u);
            EXPECT_NE(log.At(LogLevel::Warning)[0].find("prefs.db.bak"), std::string::npos);
        }
        EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1"), damaged) << "the damaged file is kept untouched";
        ExpectGoesOnFromTheCopy(folder.Path());
    }
}

TEST(PreferenceStoreRecovery, ABlankSaveWithNoCopyIsANewGame)
{
    TempFolder folder;
    WriteFile(folder / "prefs.db", ""); // a first start killed before it wrote anything
    LogCapture log;
    PreferenceStore store(folder.Path());
    // The same empty file counts as damage when a copy lies beside it. Here nothing shows that a
    // game was ever saved, so no recovery is reported and no warning given.
    EXPECT_FALSE(store.Recovered());
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(log.At(LogLevel::Warning).empty());
    EXPECT_TRUE(fs::exists(folder / "prefs.db.bak"));
}

TEST(PreferenceStoreRecovery, ADamagedNewestCopyFallsBackToTheOlderOne)
{
    TempFolder folder;
    MakePlayedSave(folder.Path());
    WriteFile(folder / "prefs.db", "not a database at all, just some bytes");
    // SQLite opens a file of zero bytes as a valid empty database, so the store has to reject this
    // copy for being blank before it can go on to the older one.
    WriteFile(folder / "prefs.db.bak", "");
    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Coin"), 120);
    ASSERT_EQ(store.Notices().size(), 1u);
    // Searches for the full older name, because "prefs.db.bak" alone would match either copy.
    EXPECT_NE(store.Notices()[0].find("prefs.db.bak.1"), std::string::npos) << store.Notices()[0];
}

// ---- Kills, by injected faults: a child process dies at a chosen write or step ----

// A file system shim that ends the process at the n-th write SQLite makes, the way a kill would:
// nothing after it reaches the disk, journals are left hot.
class KillAtWrite
{
public:
    // Registers a copy of the default VFS under a new name as the new default, with only xOpen
    // replaced. It affects connections opened afterwards; those already open keep the VFS they
    // have. Nothing undoes it, so it is called in a child process.
    static void Install(int writesBeforeKill)
    {
        // The fatal write is counted in: 1 dies at the first write, 3 lets two through and dies at
        // the third.
        s_WritesLeft = writesBeforeKill;
        s_Real = sqlite3_vfs_find(nullptr);
        s_Shim = *s_Real;
        s_Shim.zName = "kill-at-write";
        s_Shim.xOpen = &Open;
        sqlite3_vfs_register(&s_Shim, 1);
    }

private:
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        const int rc = s_Real->xOpen(s_Real, name, file, flags, outFlags);
        if (rc == SQLITE_OK && file->pMethods != nullptr)
        {
            // Each file keeps its own methods; only the write is replaced.
            auto& patched = s_Patched[file->pMethods];
            // Files of the same type share one method table, so the patched copy is made once per
            // table and reused.
            if (!patched)
            {
                patched = std::make_unique<sqlite3_io_methods>(*file->pMethods);
                // Write receives just the file, whose table is then the patched one; this map
                // leads back to the real xWrite.
                s_RealOf[patched.get()] = file->pMethods;
                patched->xWrite = &Write;
            }
            file->pMethods = patched.get();
        }
        return rc;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        // One counter serves every file opened through the shim, databases and journals together.
        if (--s_WritesLeft <= 0)
        {
            // _exit runs no destructors, so the store gets no chance to close or roll back.
            // KilledInChild recognises the code 9.
            _exit(9);
        }
        return s_RealOf.at(file->pMethods)->xWrite(file, data, amount, offset);
    }

    static inline int s_WritesLeft = 0;
    static inline sqlite3_vfs* s_Real = nullptr;
    static inline sqlite3_vfs s_Shim{};
    // Owns the patched tables, keyed by the real ones. They must outlive the open files that point
    // to them.
    static inline std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> s_Patched;
    static inline std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> s_RealOf;
};

// Runs body in a child process; true when the child was killed, false when it ran to its end.
bool KilledInChild(const std::function<void()>& body)
{
    // The child works on its own copy of memory, so a shim or fault hook installed in body never
    // reaches the test process.
    const pid_t child = fork();
    if (child == 0)
    {
        body();
        // Ends the child here; returning would let it run the remaining tests a second time.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has not exited in this sense, which tells a real crash from the
    // planned exit.
    EXPECT_TRUE(WIFEXITED(status)) << "the child crashed instead of being killed";
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
}

struct Situation
{
    const char* name;
    std::function<void(const fs::path& folder)> prepare;
};

const std::vector<Situation>& RestoreSituations()
{
    static const std::vector<Situation> s_Situations = {
        {"the save is missing", [](const fs::path& folder) { fs::remove(folder / "prefs.db"); }},
        {"the save is damaged", [](const fs::path& folder) { WriteFile(folder / "prefs.db", "damaged!"); }},
    };
    return s_Situations;
}

TEST(PreferenceStoreRecovery, AKillAtAnyWriteOfARestoreLosesNothing)
{
    for (const auto& situation : RestoreSituations())
    {
        int kills = 0;
        // Each round uses a new save and dies one write later. If the child makes 5 writes in all,
        // rounds 1 to 5 are killed and round 6 runs to its end, which stops the loop with kills at
        // 5.
        for (int write = 1; write < 200; ++write)
        {
            SCOPED_TRACE(std::string(situation.name) + ", kill at write " + std::to_string(write));
            TempFolder folder;
            MakePlayedSave(folder.Path());
            situation.prepare(folder.Path());
            const bool killed = KilledInChild(
                [&]
                {
                    KillAtWrite::Install(write);
                    PreferenceStore store(folder.Path());
                });
            // Also checked in the last round, where the child was not killed.
            ExpectGoesOnFromTheCopy(folder.Path());
            if (!killed)
            {
                break;
            }
            ++kills;
        }
        EXPECT_GT(kills, 2) << situation.name << ": the restore should take several writes";
    }
}

TEST(PreferenceStoreRecovery, AKillBetweenTheStepsOfARestoreOrACopyLosesNothing)
{
    for (const char* step : {"restore-move", "copy-move", "copy-move-new"})
    {
        SCOPED_TRACE(step);
        TempFolder folder;
        MakePlayedSave(folder.Path());
        fs::remove(folder / "prefs.db");
        const bool killed = KilledInChild(
            [&]
            {
                // The hook is called with the name of the step reached; the child dies when it is
                // the chosen one.
                PreferenceStore::SetFaultHook(
                    [step](const char* at)
                    {
                        if (std::strcmp(at, step) == 0)
                        {
                            _exit(9);
                        }
                    });
                PreferenceStore store(folder.Path());
            });
        // Without this, a step that is never reached would pass unnoticed, because the child would
        // simply finish.
        EXPECT_TRUE(killed);
        ExpectGoesOnFromTheCopy(folder.Path());
    }
}

TEST(PreferenceStoreRecovery, AKillWhileTheCopyIsRefreshedKeepsASoundCopy)
{
    int kills = 0;
    for (int write = 1; write < 200; ++write)
    {
        SCOPED_TRACE("kill at write " + std::to_string(write));
        TempFolder folder;
        MakePlayedSave(folder.Path());
        const bool killed = KilledInChild(
            [&]
            {
                PreferenceStore store(folder.Path());
                store.SetInt("Coin", 121);
                store.Save();
                // Installed after Save, so prefs.db is already complete. The store's open
                // connection keeps the real VFS, and only what Close opens anew is counted and
                // killed.
                KillAtWrite::Install(write);
                store.Close();
            });
        EXPECT_EQ(IntInFile(folder / "prefs.db", "Coin"), 121) << "the save itself is whole";
        const int copy = IntInFile(folder / "prefs.db.bak", "Coin");
        const int older = IntInFile(folder / "prefs.db.bak.1", "Coin");
        // The newest copy may still be the old one (120), already the new one (121), or unreadable
        // (-1) in the middle of the exchange; in that last case the older copy must hold 120.
        EXPECT_TRUE(copy == 120 || copy == 121 || older == 120) << copy << " / " << older;
        {
            // The next start must read 121 from the save, not step back to a copy with 120.
            PreferenceStore store(folder.Path());
            EXPECT_EQ(store.GetInt("Coin"), 121);
        }
        if (!killed)
        {
            break;
        }
        ++kills;
    }
    EXPECT_GT(kills, 2);
}

} // namespace
