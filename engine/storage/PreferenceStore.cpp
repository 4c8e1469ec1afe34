/*
 * Holds preferences in memory and keeps them in one SQLite file with up to two backup copies. Open
 * checks the file, falls back to a copy when it is missing or unreadable, and goes on without a
 * file when nothing can be written. Setters change m_Entries and note the key in m_Dirty, or set
 * m_ClearAll; Save writes those changes in one transaction. Close saves, refreshes the copy and
 * lets go of the database, and the destructor calls it.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace engine
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* s_FileName = "prefs.db";
// The newest copy; RestoreFromCopies tries it before the older one. Suffixes follow the whole file
// name, as in prefs.db.bak.
constexpr const char* s_CopySuffix = ".bak";
constexpr const char* s_OlderCopySuffix = ".bak.1";
constexpr const char* s_CopyTempSuffix = ".bak-new";
constexpr const char* s_RestoreSuffix = ".restore";
constexpr const char* s_DamagedSuffix = ".damaged-";
// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* s_CompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// These words are stored in the kind column. LoadEntries refuses a file with another one, so a
// changed word makes existing saves unreadable.
constexpr const char* s_KindInt = "int";
constexpr const char* s_KindFloat = "float";
constexpr const char* s_KindString = "string";

// value has no declared type, so SQLite converts nothing and LoadEntries finds the type that Save
// bound. CheckShape compares the column names, their order and the key, and must change together
// with this.
constexpr const char* s_CreateTableSql =
    "CREATE TABLE \"prefs\" (\"key\" TEXT PRIMARY KEY NOT NULL, \"kind\" TEXT NOT NULL, \"value\")";

// Appends without a separator: the / operator would name a file inside a folder called prefs.db.
fs::path WithSuffix(const fs::path& path, const std::string& suffix)
{
    fs::path result = path;
    result += suffix;
    return result;
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// Looks at the link itself, not its target, so a dangling link counts as a taken name.
bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A statement used once, finalized on every way out.
class OneShot
{
public:
    OneShot(sqlite3* db, const char* sql) : m_Db(db)
    {
        m_Rc = sqlite3_prepare_v2(db, sql, -1, &m_Statement, nullptr);
    }
    ~OneShot() { sqlite3_finalize(m_Statement); }
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;

    bool Prepared() const { return m_Rc == SQLITE_OK && m_Statement != nullptr; }
    sqlite3_stmt* Get() const { return m_Statement; }
    // Describes the latest failed call on the connection, so it must be read before another call
    // is made.
    std::string Error() const { return sqlite3_errmsg(m_Db); }

private:
    sqlite3* m_Db;
    sqlite3_stmt* m_Statement = nullptr;
    int m_Rc;
};

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr)
    {
        return {};
    }
    // The byte count is taken after sqlite3_column_text, when it refers to the UTF-8 form; a text
    // with a NUL inside comes through whole.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Runs a statement that needs no values and whose rows, if any, are not needed.
bool Run(sqlite3* db, const char* sql, std::string& problem)
{
    OneShot query(db, sql);
    if (!query.Prepared())
    {
        problem = query.Error();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(query.Get())) == SQLITE_ROW)
    {
    }
    if (rc != SQLITE_DONE)
    {
        problem = query.Error();
        return false;
    }
    return true;
}

// The full check: besides the pages, every index must agree with its table (the quick check misses
// damage there, which the saves would then write into).
bool FullCheck(sqlite3* db, std::string& problem)
{
    OneShot query(db, "PRAGMA integrity_check(1)");
    if (!query.Prepared())
    {
        problem = query.Error();
        return false;
    }
    // A sound database answers with the single row ok; the argument 1 stops the check at the first
    // error found.
    int rc = sqlite3_step(query.Get());
    if (rc != SQLITE_ROW)
    {
        problem = rc == SQLITE_DONE ? "the integrity check gave no answer" : query.Error();
        return false;
    }
    std::string answer = ColumnText(query.Get(), 0);
    if (answer != "ok")
    {
        problem = "the integrity check failed: " + answer;
        return false;
    }
    return true;
}

// The file must hold our one table with its three columns, or nothing at all (a new file).
bool CheckShape(sqlite3* db, bool& empty, std::string& problem)
{
    // In LIKE an underscore stands for any one character, so it is escaped to leave out just
    // SQLite's own tables.
    OneShot tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                       "ESCAPE '\\'");
    if (!tables.Prepared())
    {
        problem = tables.Error();
        return false;
    }
    bool hasOthers = false;
    bool hasOurs = false;
    int rc;
    while ((rc = sqlite3_step(tables.Get())) == SQLITE_ROW)
    {
        (ColumnText(tables.Get(), 0) == "prefs" ? hasOurs : hasOthers) = true;
    }
    if (rc != SQLITE_DONE)
    {
        problem = tables.Error();
        return false;
    }
    // Nothing but SQLite's own tables: OpenChecked decides whether that is a new file or a damaged
    // one.
    empty = !hasOurs && !hasOthers;
    if (empty)
    {
        return true;
    }
    if (!hasOurs)
    {
        problem = "it holds other tables but no preference table";
        return false;
    }

    OneShot columns(db, "PRAGMA table_info(\"prefs\")");
    if (!columns.Prepared())
    {
        problem = columns.Error();
        return false;
    }
    std::vector<std::pair<std::string, int>> found;
    while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW)
    {
        // In table_info column 1 is the name and column 5 the place in the primary key, counted
        // from 1, with 0 for columns outside it.
        found.emplace_back(ColumnText(columns.Get(), 1), sqlite3_column_int(columns.Get(), 5));
    }
    if (rc != SQLITE_DONE)
    {
        problem = columns.Error();
        return false;
    }
    const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"kind", 0}, {"value", 0}};
    if (found != expected)
    {
        problem = "its preference table has the wrong columns";
        return false;
    }
    return true;
}

// Reads every entry; any row that is not one of our three kinds makes the whole file suspect.
template <class Entries> bool LoadEntries(sqlite3* db, Entries& entries, std::string& problem)
{
    // After a failure entries may hold the rows read so far; TryOpen therefore reads into a local
    // map.
    OneShot query(db, "SELECT \"key\", \"kind\", \"value\" FROM \"prefs\"");
    if (!query.Prepared())
    {
        problem = query.Error();
        return false;
    }
    sqlite3_stmt* row = query.Get();
    int rc;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW)
    {
        std::string key = ColumnText(row, 0);
        std::string kind = ColumnText(row, 1);
        // Read before the value is fetched, because SQLite leaves the type undefined once a
        // conversion has taken place.
        int type = sqlite3_column_type(row, 2);
        if (kind == s_KindInt)
        {
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            // A value such as 2147483648 is refused, not cut down to 32 bits.
            if (type != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
                value > std::numeric_limits<int32_t>::max())
            {
                problem = "the entry '" + key + "' does not hold a 32-bit integer";
                return false;
            }
            entries.insert_or_assign(std::move(key), static_cast<int32_t>(value));
        }
        else if (kind == s_KindFloat)
        {
            // NaN cannot be stored as a REAL: it is kept as NULL.
            if (type == SQLITE_NULL)
            {
                entries.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
            }
            else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            {
                entries.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
            }
            else
            {
                problem = "the entry '" + key + "' does not hold a number";
                return false;
            }
        }
        else if (kind == s_KindString)
        {
            if (type != SQLITE_TEXT)
            {
                problem = "the entry '" + key + "' does not hold a text";
                return false;
            }
            entries.insert_or_assign(std::move(key), ColumnText(row, 2));
        }
        else
        {
            problem = "the entry '" + key + "' has the unknown kind '" + kind + "'";
            return false;
        }
    }
    if (rc != SQLITE_DONE)
    {
        problem = query.Error();
        return false;
    }
    return true;
}

// Opens a database file and checks that it is one of ours and sound. A new, empty file gets the table.
template <class Entries>
sqlite3* OpenChecked(const fs::path& path, int flags, bool createTable, bool blankIsDamaged, Entries& entries,
                     std::string& problem)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK)
    {
        // SQLite usually gives a connection even when the open fails, and it must be closed; it is
        // null when memory ran out, and the message then comes from the code.
        problem = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game flushing at this moment should make us wait, not think the file damaged.
    sqlite3_busy_timeout(db, 2000);

    bool empty = false;
    // The pages come first: the table layout and the rows are read only from a file that passed
    // the full check.
    bool ok = FullCheck(db, problem) && CheckShape(db, empty, problem);
    if (ok && empty && blankIsDamaged)
    {
        // A save holds at least its table. A blank file where a copy exists is what a kill leaves in
        // the middle of writing a new file, not a save to go on from.
        problem = "it is empty";
        ok = false;
    }
    if (ok && empty && createTable)
    {
        ok = Run(db, s_CreateTableSql, problem);
    }
    if (ok && !empty)
    {
        ok = LoadEntries(db, entries, problem);
    }
    if (!ok)
    {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// Copies a whole database into a file with the online backup API. The target is written through its
// own journal, so a crash leaves the older target or the new one, never a mix.
bool CopyDatabase(sqlite3* source, const fs::path& target, std::string& problem)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        problem = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
    if (backup == nullptr)
    {
        problem = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return false;
    }
    // -1 copies the whole database in one step. The backup is finished before rc is looked at,
    // because it must be released on failure too and before the target is closed.
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
    {
        problem = sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return false;
    }
    rc = sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
    {
        problem = sqlite3_errstr(rc);
        return false;
    }
    return true;
}

// SQLite, handed a file that is no database, may still act on a journal lying beside it; a file whose
// header is not SQLite's is turned away before SQLite sees it, so it and its journal stay as they were.
bool HasDatabaseHeader(const fs::path& path, std::string& problem)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
    {
        problem = "it is not a file";
        return false;
    }
    if (fs::file_size(path, ec) == 0 && !ec)
    {
        return true; // an empty file is an empty database
    }
    static constexpr char s_Magic[] = "SQLite format 3"; // with its terminating NUL: 16 bytes
    char header[sizeof(s_Magic)] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
    {
        problem = "it cannot be opened for reading";
        return false;
    }
    // A file shorter than 16 bytes fails in read, so a cut-off header is refused as well.
    if (!file.read(header, sizeof(header)) || std::memcmp(header, s_Magic, sizeof(s_Magic)) != 0)
    {
        problem = "file is not a database";
        return false;
    }
    return true;
}

// A journal left behind would be taken for that of the next database made under this name. Missing
// files are no error, and failures are ignored.
void RemoveWithCompanions(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    for (const char* suffix : s_CompanionSuffixes)
    {
        fs::remove(WithSuffix(path, suffix), ec);
    }
}
} // namespace

PreferenceStore::FaultHook PreferenceStore::s_FaultHook;

void PreferenceStore::SetFaultHook(FaultHook hook)
{
    s_FaultHook = std::move(hook);
}

// Called just before a rename in RestoreCopy and WriteCopy; does nothing while no hook is set.
void PreferenceStore::FaultPoint(const char* step)
{
    if (s_FaultHook)
    {
        s_FaultHook(step);
    }
}

void PreferenceStore::DbCloser::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

// The path is built from m_Folder because folder has been moved from. NoFile holds until TryOpen
// succeeds.
PreferenceStore::PreferenceStore(std::filesystem::path folder)
    : m_Mode(Mode::NoFile), m_Folder(std::move(folder)), m_FilePath(m_Folder / s_FileName)
{
    Open();
}

// Save reports success in this mode, while a store in NoFile mode reports failure.
PreferenceStore::PreferenceStore(InMemoryTag) : m_Mode(Mode::MemoryOnly) {}

PreferenceStore PreferenceStore::InMemory()
{
    return PreferenceStore(InMemoryTag{});
}

PreferenceStore::~PreferenceStore()
{
    Close();
}

PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept
    : m_Mode(other.m_Mode), m_Folder(std::move(other.m_Folder)), m_FilePath(std::move(other.m_FilePath)),
      m_Entries(std::move(other.m_Entries)), m_Dirty(std::move(other.m_Dirty)), m_ClearAll(other.m_ClearAll),
      m_Notices(std::move(other.m_Notices)), m_Recovered(other.m_Recovered), m_HoldCopy(other.m_HoldCopy),
      m_LastSaveError(std::move(other.m_LastSaveError)), m_Db(std::move(other.m_Db)),
      m_Begin(std::move(other.m_Begin)), m_Commit(std::move(other.m_Commit)),
      m_Rollback(std::move(other.m_Rollback)), m_Upsert(std::move(other.m_Upsert)),
      m_Delete(std::move(other.m_Delete)), m_DeleteAll(std::move(other.m_DeleteAll))
{
    // With this mode and nothing dirty, Close on the emptied source neither saves nor refreshes
    // the copy.
    other.m_Mode = Mode::MemoryOnly;
    other.m_Dirty.clear();
    other.m_ClearAll = false;
}

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept
{
    if (this == &other)
    {
        return *this;
    }
    // The store's own unsaved changes and copy are written before its members are replaced. The
    // self check above matters here: Close would drop the very database that is to be taken over.
    Close();
    m_Mode = other.m_Mode;
    m_Folder = std::move(other.m_Folder);
    m_FilePath = std::move(other.m_FilePath);
    m_Entries = std::move(other.m_Entries);
    m_Dirty = std::move(other.m_Dirty);
    m_ClearAll = other.m_ClearAll;
    m_Notices = std::move(other.m_Notices);
    m_Recovered = other.m_Recovered;
    m_HoldCopy = other.m_HoldCopy;
    m_LastSaveError = std::move(other.m_LastSaveError);
    m_Db = std::move(other.m_Db);
    m_Begin = std::move(other.m_Begin);
    m_Commit = std::move(other.m_Commit);
    m_Rollback = std::move(other.m_Rollback);
    m_Upsert = std::move(other.m_Upsert);
    m_Delete = std::move(other.m_Delete);
    m_DeleteAll = std::move(other.m_DeleteAll);
    other.m_Mode = Mode::MemoryOnly;
    other.m_Dirty.clear();
    other.m_ClearAll = false;
    return *this;
}

void PreferenceStore::ReleaseDb()
{
    // Statements before the connection they belong to.
    m_Begin.reset();
    m_Commit.reset();
    m_Rollback.reset();
    m_Upsert.reset();
    m_Delete.reset();
    m_DeleteAll.reset();
    m_Db.reset();
}

std::filesystem::path PreferenceStore::CopyPath(int generation) const
{
    return WithSuffix(m_FilePath, generation == 0 ? s_CopySuffix : s_OlderCopySuffix);
}

bool PreferenceStore::AnyCopyExists() const
{
    return Exists(CopyPath(0)) || Exists(CopyPath(1));
}

// Leaves the store in File mode with a checked database, or in NoFile mode. An unreadable save is
// moved aside first, then a copy is tried, then a new file; a missing one goes straight to the
// copies.
void PreferenceStore::Open()
{
    std::error_code ec;
    fs::create_directories(m_Folder, ec);
    std::error_code statusError;
    if (ec || !fs::is_directory(m_Folder, statusError))
    {
        GoWithoutFile("The save folder " + Quoted(m_Folder) + " cannot be created (" +
                      (ec ? ec.message() : std::string("a file of that name is in the way")) +
                      "). The game goes on, but its progress will not be saved.");
        return;
    }
    // What a restore cut short left behind is only ever our own unfinished work.
    RemoveWithCompanions(WithSuffix(m_FilePath, s_RestoreSuffix));
    RemoveWithCompanions(WithSuffix(m_FilePath, s_CopyTempSuffix));

    const bool existed = Exists(m_FilePath);
    const bool haveCopy = AnyCopyExists();
    std::string problem;
    if (!existed && haveCopy)
    {
        // The save itself is gone but a copy is here: go on from the copy rather than start over.
        std::string copyProblem;
        if (std::optional<fs::path> used = RestoreFromCopies(copyProblem))
        {
            std::string notice = "The saved game " + Quoted(m_FilePath) +
                                 " was missing. The game goes on from the last good copy, " + Quoted(*used) +
                                 ".";
            m_Notices.push_back(notice);
            Log::Write(LogLevel::Warning, notice);
            return;
        }
        std::string notice = "The saved game " + Quoted(m_FilePath) + " was missing and " + copyProblem +
                             ". The game starts a new save; the copies are left as they are.";
        m_Notices.push_back(notice);
        Log::Write(LogLevel::Warning, notice);
    }
    // An empty save beside a copy counts as damaged, while without a copy it is taken as new. A
    // file that was missing needs no header check.
    if ((!existed || HasDatabaseHeader(m_FilePath, problem)) &&
        TryOpen(m_FilePath, true, existed && haveCopy, problem))
    {
        if (!haveCopy)
        {
            // The very first copy: a save that is never closed cleanly still has one.
            WriteCopy(false);
        }
        return;
    }
    if (!existed)
    {
        RemoveWithCompanions(m_FilePath); // whatever half-made file the failed attempt left is ours
        GoWithoutFile("The save file " + Quoted(m_FilePath) + " cannot be created (" + problem +
                      "). The game goes on, but its progress will not be saved.");
        return;
    }

    // The player's file is never written again: it moves aside, with the journal that belongs to it.
    fs::path aside;
    // A name is passed over when one of its companion names is in use too, since the journal moved
    // along could otherwise replace another file.
    for (int n = 1; n < 100000; ++n)
    {
        fs::path candidate = WithSuffix(m_FilePath, s_DamagedSuffix + std::to_string(n));
        bool taken = Exists(candidate);
        for (const char* suffix : s_CompanionSuffixes)
        {
            taken = taken || Exists(WithSuffix(candidate, suffix));
        }
        if (!taken)
        {
            aside = candidate;
            break;
        }
    }
    std::string moveProblem = aside.empty() ? "no free name is left" : "";
    if (moveProblem.empty())
    {
        // The database goes first; its companions follow only when that worked, so a failed move
        // leaves them together.
        fs::rename(m_FilePath, aside, ec);
        if (ec)
        {
            moveProblem = ec.message();
        }
    }
    for (const char* suffix : s_CompanionSuffixes)
    {
        fs::path companion = WithSuffix(m_FilePath, suffix);
        if (moveProblem.empty() && Exists(companion))
        {
            fs::rename(companion, WithSuffix(aside, suffix), ec);
            if (ec)
            {
                moveProblem = ec.message();
            }
        }
    }
    if (!moveProblem.empty())
    {
        GoWithoutFile("The saved game " + Quoted(m_FilePath) + " cannot be read (" + problem +
                      ") and cannot be moved aside (" + moveProblem +
                      "). It is left as it is; the game goes on, but its progress will not be saved.");
        return;
    }
    // Set whether the game goes on from a copy or starts anew, but not when the save was just
    // missing.
    m_Recovered = true;

    std::string copyProblem;
    std::optional<fs::path> used = RestoreFromCopies(copyProblem);
    std::string notice = "The saved game " + Quoted(m_FilePath) + " could not be read (" + problem +
                         "). It was moved to " + Quoted(aside) + " and left untouched. ";
    if (used)
    {
        notice += "The game goes on from the last good copy, " + Quoted(*used) + ".";
    }
    else
    {
        std::string freshProblem;
        // The blank check is off: copies may exist that proved unusable, and a blank file is just
        // what is wanted now.
        if (!TryOpen(m_FilePath, true, false, freshProblem))
        {
            RemoveWithCompanions(m_FilePath);
            m_Notices.push_back(notice);
            Log::Write(LogLevel::Warning, notice);
            GoWithoutFile("A new save file " + Quoted(m_FilePath) + " cannot be created (" + freshProblem +
                          "). The game goes on, but its progress will not be saved.");
            return;
        }
        notice += "As " + copyProblem + ", the game starts a new save.";
        if (!AnyCopyExists())
        {
            WriteCopy(false);
        }
    }
    m_Notices.push_back(notice);
    Log::Write(LogLevel::Warning, notice);
}

// Tries the newest copy first and returns the one that is now open as the save. On failure problem
// is worded to sit inside a sentence, so it has no capital and no full stop.
std::optional<std::filesystem::path> PreferenceStore::RestoreFromCopies(std::string& problem)
{
    std::vector<std::string> problems;
    for (int generation = 0; generation < 2; ++generation)
    {
        const fs::path copy = CopyPath(generation);
        if (!Exists(copy))
        {
            continue;
        }
        std::string copyProblem;
        if (RestoreCopy(copy, copyProblem))
        {
            return copy;
        }
        problems.push_back("the copy " + Quoted(copy) + " is not usable either (" + copyProblem + ")");
    }
    if (problems.empty())
    {
        problem = "there is no earlier copy";
    }
    else
    {
        problem = problems[0];
        for (size_t i = 1; i < problems.size(); ++i)
        {
            problem += (i + 1 == problems.size() ? " and " : ", ") + problems[i];
        }
    }
    return std::nullopt;
}

// The copy is opened read-only and stays where it is, so a failed restore can be tried again from
// it.
bool PreferenceStore::RestoreCopy(const std::filesystem::path& copyPath, std::string& problem)
{
    if (!HasDatabaseHeader(copyPath, problem))
    {
        return false;
    }
    // The rows are loaded just to test them; TryOpen reads them again from the restored save.
    std::map<std::string, Value, std::less<>> ignored;
    sqlite3* copy = OpenChecked(copyPath, SQLITE_OPEN_READONLY, false, true, ignored, problem);
    if (copy == nullptr)
    {
        return false;
    }
    // Written beside the save and moved into place whole: a kill on the way leaves the copy and no
    // half-restored save.
    const fs::path tempPath = WithSuffix(m_FilePath, s_RestoreSuffix);
    bool restored = CopyDatabase(copy, tempPath, problem);
    sqlite3_close_v2(copy);
    if (restored)
    {
        FaultPoint("restore-move");
        std::error_code ec;
        fs::rename(tempPath, m_FilePath, ec);
        if (ec)
        {
            problem = ec.message();
            restored = false;
        }
        else
        {
            // No creating, and blank means damaged: the file was just moved here and must hold the
            // table.
            restored = TryOpen(m_FilePath, false, true, problem);
            if (!restored)
            {
                RemoveWithCompanions(m_FilePath); // our own copy of the copy, unusable
            }
        }
    }
    RemoveWithCompanions(tempPath);
    return restored;
}

// Gathers the entries in a local map and keeps the members as they are until the file has passed
// its checks. On failure problem says why.
bool PreferenceStore::TryOpen(const std::filesystem::path& path, bool mayCreate, bool blankIsDamaged,
                              std::string& problem)
{
    std::map<std::string, Value, std::less<>> entries;
    int flags = SQLITE_OPEN_READWRITE | (mayCreate ? SQLITE_OPEN_CREATE : 0);
    sqlite3* raw = OpenChecked(path, flags, true, blankIsDamaged, entries, problem);
    if (raw == nullptr)
    {
        return false;
    }
    // From here the early returns close the connection.
    DbHandle db(raw);
    // One file plus its copy is the whole save: no write-ahead log beside it.
    if (!Run(raw, "PRAGMA journal_mode = DELETE", problem) || !Run(raw, "PRAGMA synchronous = FULL", problem))
    {
        return false;
    }
    // Statements of an earlier connection must go before m_Db is replaced; the new ones are
    // prepared through m_Db, so it is set first.
    ReleaseDb();
    m_Db = std::move(db);
    if (!PrepareStatements(problem))
    {
        ReleaseDb();
        return false;
    }
    m_Entries = std::move(entries);
    m_Mode = Mode::File;
    return true;
}

bool PreferenceStore::PrepareStatements(std::string& problem)
{
    auto prepare = [&](Statement& statement, const char* sql)
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(m_Db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
        {
            problem = sqlite3_errmsg(m_Db.get());
            sqlite3_finalize(raw);
            return false;
        }
        statement.reset(raw);
        return true;
    };
    // BEGIN IMMEDIATE takes the write lock at the start, so another writer shows up before the
    // first change and not halfway through. The first failure ends the chain, and TryOpen releases
    // what was prepared.
    return prepare(m_Begin, "BEGIN IMMEDIATE") && prepare(m_Commit, "COMMIT") &&
           prepare(m_Rollback, "ROLLBACK") &&
           prepare(m_Upsert,
                   "INSERT OR REPLACE INTO \"prefs\" (\"key\", \"kind\", \"value\") VALUES (?1, ?2, ?3)") &&
           prepare(m_Delete, "DELETE FROM \"prefs\" WHERE \"key\" = ?1") &&
           prepare(m_DeleteAll, "DELETE FROM \"prefs\"");
}

bool PreferenceStore::WriteCopy(bool keepOlder)
{
    // Written beside the copy first and then moved over it, so there is always one whole copy; the
    // copy it replaces becomes the older one when it is still sound.
    const fs::path copyPath = CopyPath(0);
    const fs::path tempPath = WithSuffix(m_FilePath, s_CopyTempSuffix);
    RemoveWithCompanions(tempPath);
    std::string problem;
    std::error_code ec;
    if (CopyDatabase(m_Db.get(), tempPath, problem))
    {
        FaultPoint("copy-move");
        // A damaged copy is overwritten instead of moved, so it does not push out an older one
        // that may still be good.
        if (keepOlder && IsSoundCopy(copyPath))
        {
            fs::rename(copyPath, CopyPath(1), ec);
        }
        if (!ec)
        {
            // A kill between the two moves leaves the older copy, which RestoreFromCopies tries
            // second.
            FaultPoint("copy-move-new");
            fs::rename(tempPath, copyPath, ec);
        }
        if (!ec)
        {
            return true;
        }
        problem = ec.message();
    }
    RemoveWithCompanions(tempPath);
    Log::Write(LogLevel::Warning, "The copy of the saved game, " + Quoted(copyPath) +
                                      ", could not be refreshed (" + problem + "); the older copy is kept.");
    return false;
}

// Applies the tests that RestoreCopy applies before copying, so a copy called sound here would be
// accepted there.
bool PreferenceStore::IsSoundCopy(const std::filesystem::path& copyPath)
{
    std::string problem;
    if (!Exists(copyPath) || !HasDatabaseHeader(copyPath, problem))
    {
        return false;
    }
    std::map<std::string, Value, std::less<>> ignored;
    sqlite3* copy = OpenChecked(copyPath, SQLITE_OPEN_READONLY, false, true, ignored, problem);
    sqlite3_close_v2(copy);
    return copy != nullptr;
}

// Returns true only when a new copy is in place; false also covers a store without a file.
bool PreferenceStore::RefreshCopy()
{
    if (m_Mode != Mode::File || !m_Db)
    {
        return false;
    }
    // The copy still has the values from before SetAside moved them, so this store does not
    // replace it any more.
    if (m_HoldCopy)
    {
        Log::Write(LogLevel::Info, "The copy of the saved game, " + Quoted(CopyPath(0)) +
                                       ", is kept as it was: values were set aside as damaged this run.");
        return false;
    }
    // The copy is taken from the database, so unsaved changes must reach it first.
    if (IsDirty() && !Save())
    {
        return false;
    }
    std::string problem;
    // Otherwise damage that came in since Open would be carried over a good copy.
    if (!FullCheck(m_Db.get(), problem))
    {
        Log::Write(LogLevel::Warning, "The copy of the saved game, " + Quoted(CopyPath(0)) +
                                          ", is kept as it was: the save fails its check (" + problem + ").");
        return false;
    }
    return WriteCopy(true);
}

void PreferenceStore::Close()
{
    if (m_Db && IsDirty())
    {
        // The result is not needed: after a failure the changes are still dirty and RefreshCopy
        // tries once more, then leaves the copy alone.
        Save();
    }
    RefreshCopy();
    ReleaseDb();
    if (m_Mode == Mode::File)
    {
        // A second Close finds no database and no File mode, so it does nothing; the entries stay
        // readable in memory.
        m_Mode = Mode::NoFile;
    }
}

// The entries go on working in memory, but Save returns false. The message is also kept for
// Notices.
void PreferenceStore::GoWithoutFile(const std::string& message)
{
    ReleaseDb();
    m_Mode = Mode::NoFile;
    m_Notices.push_back(message);
    Log::Write(LogLevel::Error, message);
}

bool PreferenceStore::HasKey(const std::string& key) const
{
    return m_Entries.find(key) != m_Entries.end();
}

std::optional<PreferenceKind> PreferenceStore::KindOf(const std::string& key) const
{
    auto it = m_Entries.find(key);
    if (it == m_Entries.end())
    {
        return std::nullopt;
    }
    // The alternatives of Value must stand in the same order as the members of PreferenceKind,
    // because the index is cast directly.
    return static_cast<PreferenceKind>(it->second.index());
}

// Renames an entry, keeping its kind and replacing what asideKey held. Returns false when key is
// missing or both names are the same.
bool PreferenceStore::SetAside(const std::string& key, const std::string& asideKey)
{
    auto it = m_Entries.find(key);
    if (it == m_Entries.end() || key == asideKey)
    {
        return false;
    }
    Value value = std::move(it->second);
    m_Entries.erase(it);
    // With no entry left under key, Save turns this into a DELETE; Set marks the new key.
    m_Dirty.insert(key);
    Set(asideKey, std::move(value));
    m_HoldCopy = true;
    return true;
}

// Kinds are not converted: a key holding the float 3.0 gives def here.
int32_t PreferenceStore::GetInt(const std::string& key, int32_t def) const
{
    auto it = m_Entries.find(key);
    if (it == m_Entries.end())
    {
        return def;
    }
    const auto* value = std::get_if<int32_t>(&it->second);
    return value != nullptr ? *value : def;
}

float PreferenceStore::GetFloat(const std::string& key, float def) const
{
    auto it = m_Entries.find(key);
    if (it == m_Entries.end())
    {
        return def;
    }
    const auto* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : def;
}

// def stands in for a missing key and for one of another kind; FindString lets a caller tell this
// from a stored text.
std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const
{
    std::optional<std::string> value = FindString(key);
    return value ? std::move(*value) : def;
}

std::optional<std::string> PreferenceStore::FindString(const std::string& key) const
{
    auto it = m_Entries.find(key);
    if (it == m_Entries.end())
    {
        return std::nullopt;
    }
    const auto* value = std::get_if<std::string>(&it->second);
    if (value == nullptr)
    {
        return std::nullopt;
    }
    return *value;
}

void PreferenceStore::Set(const std::string& key, Value value)
{
    auto it = m_Entries.find(key);
    // Comparing kinds first makes an int 1 over a float 1.0 count as a change.
    if (it != m_Entries.end() && it->second.index() == value.index())
    {
        // Writing what is already there costs no flush; floats compare by bits so NaN and -0 count right.
        bool same = false;
        if (const auto* f = std::get_if<float>(&value))
        {
            same = std::memcmp(f, &std::get<float>(it->second), sizeof(float)) == 0;
        }
        else
        {
            same = it->second == value;
        }
        if (same)
        {
            return;
        }
    }
    m_Entries.insert_or_assign(key, std::move(value));
    m_Dirty.insert(key);
}

void PreferenceStore::SetInt(const std::string& key, int32_t value)
{
    Set(key, Value(value));
}

void PreferenceStore::SetFloat(const std::string& key, float value)
{
    Set(key, Value(value));
}

void PreferenceStore::SetString(const std::string& key, const std::string& value)
{
    Set(key, Value(value));
}

// A deleted key stays in m_Dirty without an entry, which Save reads as a row to delete. If the row
// was never written, that DELETE matches nothing and does no harm.
void PreferenceStore::DeleteKey(const std::string& key)
{
    if (m_Entries.erase(key) > 0)
    {
        m_Dirty.insert(key);
    }
}

void PreferenceStore::DeleteAll()
{
    m_Entries.clear();
    // Keys noted so far need no row work, as the table is emptied; those set later are noted anew
    // and written after that.
    m_Dirty.clear();
    m_ClearAll = true;
}

// Works through m_Dirty in one transaction, so the file has the changes together or not at all.
// With a file the notes are cleared only after the commit; a failure keeps them for the next call.
bool PreferenceStore::Save()
{
    if (m_Mode == Mode::MemoryOnly)
    {
        m_Dirty.clear();
        m_ClearAll = false;
        return true;
    }
    if (m_Mode == Mode::NoFile || !m_Db)
    {
        return false;
    }
    if (!IsDirty())
    {
        return true;
    }

    sqlite3* db = m_Db.get();
    std::string problem;
    // Runs a kept statement and makes it ready for reuse. The first error is kept, so a later
    // rollback does not hide the cause; clearing the bindings drops the pointers that
    // SQLITE_STATIC left with SQLite.
    auto step = [&](sqlite3_stmt* statement)
    {
        int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE && problem.empty())
        {
            problem = sqlite3_errmsg(db);
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };
    // SQLITE_STATIC means that SQLite makes no copy: the text must live until the step is done,
    // which keys in m_Dirty and values in m_Entries do. The length is passed, so a NUL inside
    // survives.
    auto bindText = [](sqlite3_stmt* statement, int index, const std::string& text)
    { return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8); };

    bool ok = step(m_Begin.get());
    // Comes before the keys: after DeleteAll and SetInt("a", 1) the table is emptied and then a is
    // inserted.
    if (ok && m_ClearAll)
    {
        ok = step(m_DeleteAll.get());
    }
    for (auto key = m_Dirty.begin(); ok && key != m_Dirty.end(); ++key)
    {
        auto entry = m_Entries.find(*key);
        if (entry == m_Entries.end())
        {
            bindText(m_Delete.get(), 1, *key);
            ok = step(m_Delete.get());
            continue;
        }
        sqlite3_stmt* upsert = m_Upsert.get();
        bindText(upsert, 1, *key);
        if (const auto* i = std::get_if<int32_t>(&entry->second))
        {
            sqlite3_bind_text(upsert, 2, s_KindInt, -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 3, *i);
        }
        else if (const auto* f = std::get_if<float>(&entry->second))
        {
            sqlite3_bind_text(upsert, 2, s_KindFloat, -1, SQLITE_STATIC);
            // LoadEntries reads a NULL of this kind as NaN again.
            if (std::isnan(*f))
            {
                sqlite3_bind_null(upsert, 3);
            }
            else
            {
                // Widened to double, a float comes back from a REAL bit for bit.
                sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
            }
        }
        else
        {
            sqlite3_bind_text(upsert, 2, s_KindString, -1, SQLITE_STATIC);
            bindText(upsert, 3, std::get<std::string>(entry->second));
        }
        ok = step(upsert);
    }
    if (ok)
    {
        ok = step(m_Commit.get());
    }
    if (!ok)
    {
        // Autocommit is off only inside a transaction. When BEGIN failed or SQLite has already
        // rolled back by itself, there is nothing to undo.
        if (sqlite3_get_autocommit(db) == 0)
        {
            step(m_Rollback.get());
        }
        // A save that keeps failing the same way (a full disk, every few seconds) is told once.
        if (problem != m_LastSaveError)
        {
            Log::Write(LogLevel::Error, "The game could not be saved to " + Quoted(m_FilePath) + " (" +
                                            problem +
                                            "). The changes are kept and will be saved at the next try.");
            m_LastSaveError = problem;
        }
        return false;
    }
    if (!m_LastSaveError.empty())
    {
        Log::Write(LogLevel::Info, "The game is saved again to " + Quoted(m_FilePath) + ".");
        // Cleared so that the same failure is reported again if it comes back.
        m_LastSaveError.clear();
    }
    m_Dirty.clear();
    m_ClearAll = false;
    return true;
}

bool PreferenceStore::IsDirty() const
{
    // m_ClearAll counts by itself: after DeleteAll m_Dirty is empty, yet the table must still be
    // emptied.
    return m_ClearAll || !m_Dirty.empty();
}

size_t PreferenceStore::Count() const
{
    return m_Entries.size();
}

// Stays empty for a store made by InMemory.
const std::filesystem::path& PreferenceStore::FilePath() const
{
    return m_FilePath;
}

// Open and GoWithoutFile add to these in the order things happened; saving errors go just to the
// log.
const std::vector<std::string>& PreferenceStore::Notices() const
{
    return m_Notices;
}

bool PreferenceStore::Recovered() const
{
    return m_Recovered;
}

} // namespace engine
