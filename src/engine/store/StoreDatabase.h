#pragma once
// The SQLite file behind the key-value store: opening and checking it,
// loading every row, and writing a batch of changes as one transaction.
//
// Table: kv(key TEXT PRIMARY KEY, type INTEGER, value), where `type` is a
// StoreType and `value` holds an INTEGER, REAL or TEXT to match.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoreDatabase {
public:
    // Opens or creates `file` and fills `values` with its rows. A file that is
    // not a sound database of ours (not a database, corrupt, failing its
    // integrity check, another schema) is renamed aside (with its -wal and
    // -shm) to "<file>.damaged-<unix time>" and a new one is started. Any
    // other failure (a full disk, an I/O error, a read-only folder) leaves
    // the file alone. Returns null when no file can be written at all: the
    // reason has been logged and put in `notKept`, `values` holds what could
    // be read, and the caller keeps its changes in memory only.
    static std::unique_ptr<StoreDatabase> open(const std::filesystem::path& file,
                                               std::map<std::string, StoreValue>& values, std::string& notKept);
    // Fills `values` with the rows of `file` without writing anything there;
    // false when it cannot be read.
    static bool read(const std::filesystem::path& file, std::map<std::string, StoreValue>& values);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Writes every change in one transaction. On failure the transaction is
    // rolled back, so the file keeps its previous whole state, and the
    // error (with the system's text for a failure of the file system) is
    // returned.
    std::optional<std::string> write(const std::vector<const StoreChange*>& changes);

    // True once the file was deleted or renamed under the open connection;
    // SQLite then keeps writing to an inode nobody will read again.
    bool fileWasMoved() const;

    const std::filesystem::path& file() const { return file_; }
    // Why the usual way of opening failed when a second way worked (a full
    // disk); writes will probably fail until space returns. Empty otherwise.
    const std::string& troubleAtOpen() const { return troubleAtOpen_; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    StoreDatabase(std::filesystem::path file, sqlite3* db);
    bool prepareStatements();
    Statement prepare(const char* sql) const;
    bool run(sqlite3_stmt* statement) const;
    bool writeChange(const StoreChange& change) const;
    std::string lastError() const;

    std::filesystem::path file_;
    std::string troubleAtOpen_;
    sqlite3* db_ = nullptr;
    Statement begin_, commit_, rollback_, upsert_, erase_;
};

}  // namespace engine
