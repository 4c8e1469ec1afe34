#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine
{

// The saved game: a persistent key-value store in one SQLite file, "prefs.db", in the save folder.
// Every entry has a text key and holds one kind of value: a 32-bit integer, a 32-bit float or a text.
//
// Reads are answered from memory. Writes change memory and mark the key dirty; Save() writes every dirty
// entry in one transaction, so a crash never leaves a half-written save.
//
// Two generations of copies lie beside the save: "prefs.db.bak", taken at each clean close from a save
// that passes the full check, and "prefs.db.bak.1", the one it replaced. A copy is never taken in a run
// in which values were set aside as damaged, so a bad run never overwrites the last good state. A file
// that cannot be read (or is blank while a copy exists) is never overwritten: it is moved aside and the
// store goes on from the newest usable copy or from an empty save, and Notices() tells what happened.
// Restores are written beside the save and moved into place, so a kill mid-way loses nothing.
enum class PreferenceKind
{
    Int,
    Float,
    String,
};

class PreferenceStore
{
public:
    // Creates the folder when missing, opens (or creates, or recovers) folder/prefs.db and reads every
    // entry. Never throws for a bad or unwritable file: the store then works in memory only.
    explicit PreferenceStore(std::filesystem::path folder);

    // A store with no file behind it, for tests of the layers above. Save() succeeds and writes nothing.
    static PreferenceStore InMemory();

    // Close(): flushes what is still dirty and refreshes the copies.
    ~PreferenceStore();

    PreferenceStore(PreferenceStore&& other) noexcept;
    PreferenceStore& operator=(PreferenceStore&& other) noexcept;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holds one kind; asking for another kind reads as the default.
    bool HasKey(const std::string& key) const;
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    // No value when the key is absent or does not hold a text.
    std::optional<std::string> FindString(const std::string& key) const;
    std::optional<PreferenceKind> KindOf(const std::string& key) const;

    // Moves a damaged value, of whatever kind, to asideKey and removes key; the copies of the save are
    // then kept as they are for the rest of the run. False when key is absent.
    bool SetAside(const std::string& key, const std::string& asideKey);

    // Setting a key of another kind replaces it with the new kind.
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the dirty entries in one transaction. False when they could not be written (the error is
    // logged and the changes stay dirty for the next try) or when the store has no usable file.
    bool Save();

    // The clean close: saves what is dirty, refreshes the copies (see above) and lets the file go;
    // the store then works in memory only. Run by the destructor.
    void Close();

    bool IsDirty() const;
    size_t Count() const;
    // folder/prefs.db; empty for InMemory().
    const std::filesystem::path& FilePath() const;

    // Plain-word messages for the player about the save file this run (a damaged file set aside, a save
    // that cannot be kept).
    const std::vector<std::string>& Notices() const;
    // True when a damaged file was set aside this run.
    bool Recovered() const;

    // Tests stand in for a kill at a named step of a restore or a copy ("restore-move", "copy-move",
    // "copy-move-new"); an empty hook removes it.
    using FaultHook = std::function<void(const char* step)>;
    static void SetFaultHook(FaultHook hook);

private:
    using Value = std::variant<int32_t, float, std::string>;

    enum class Mode
    {
        File,       // backed by prefs.db
        MemoryOnly, // InMemory(): no file wanted
        NoFile,     // a file was wanted but could not be had; Save() fails
    };

    struct DbCloser
    {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer
    {
        void operator()(sqlite3_stmt* statement) const;
    };
    using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    struct InMemoryTag
    {
    };
    explicit PreferenceStore(InMemoryTag);

    void Open();
    bool TryOpen(const std::filesystem::path& path, bool mayCreate, bool blankIsDamaged,
                 std::string& problem);
    // generation 0 is the newest copy, 1 the one before.
    std::filesystem::path CopyPath(int generation) const;
    bool AnyCopyExists() const;
    // Puts the newest usable copy in place of the (absent) save and opens it; the copy used.
    std::optional<std::filesystem::path> RestoreFromCopies(std::string& problem);
    bool RestoreCopy(const std::filesystem::path& copyPath, std::string& problem);
    bool PrepareStatements(std::string& problem);
    // keepOlder: the copy replaced becomes the older generation when it is sound.
    bool WriteCopy(bool keepOlder);
    bool RefreshCopy();
    static bool IsSoundCopy(const std::filesystem::path& copyPath);
    static void FaultPoint(const char* step);
    void GoWithoutFile(const std::string& message);
    void Set(const std::string& key, Value value);
    void ReleaseDb();

    Mode m_Mode = Mode::MemoryOnly;
    std::filesystem::path m_Folder;
    std::filesystem::path m_FilePath;
    std::map<std::string, Value, std::less<>> m_Entries;
    std::set<std::string, std::less<>> m_Dirty;
    bool m_ClearAll = false; // DeleteAll() since the last save: the file's table is emptied first
    std::vector<std::string> m_Notices;
    bool m_Recovered = false;
    bool m_HoldCopy = false;     // values were set aside this run: the copies stay as they are
    std::string m_LastSaveError; // so a save that keeps failing the same way is logged once

    DbHandle m_Db;
    Statement m_Begin;
    Statement m_Commit;
    Statement m_Rollback;
    Statement m_Upsert;
    Statement m_Delete;
    Statement m_DeleteAll;

    static FaultHook s_FaultHook;
};

} // namespace engine
