#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <limits>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct QueryFinalizer {
    void operator()(sqlite3_stmt* query) const { sqlite3_finalize(query); }
};
using Query = std::unique_ptr<sqlite3_stmt, QueryFinalizer>;

// Damaged: the file is not a database of ours (not a database, corrupt, a
// failed integrity check, another schema), so it is set aside.
// Unavailable: the file may be fine but cannot be used now (a full disk, an
// I/O error, a read-only or unreachable folder, a lock, no memory), so it is
// left where it is, untouched.
enum class Problem { Damaged, Unavailable };

struct Failure {
    Problem problem;
    std::string reason;
};
using Check = std::optional<Failure>;

Failure damaged(std::string reason) { return {Problem::Damaged, std::move(reason)}; }

// SQLite's words, and for a failure of the file system the system's own
// text ("No space left on device", "Read-only file system").
std::string errorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        if (const int system = db ? sqlite3_system_errno(db) : 0) text += std::string(" (") + std::strerror(system) + ")";
        break;
    default:
        break;
    }
    return text;
}

// Only a verdict on the file's content counts as damage; any other failure
// could hit a healthy file, which must never be moved aside for it.
Failure sqliteFailure(sqlite3* db, int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {Problem::Damaged, errorText(db, rc)};
    default:
        return {Problem::Unavailable, errorText(db, rc)};
    }
}

std::string columnText(sqlite3_stmt* query, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(query, column))) : std::string();
}

// Keys come from the file, so a log line shows only a bounded prefix.
std::string shownKey(const std::string& key) {
    constexpr size_t kShown = 60;
    return "'" + (key.size() > kShown ? key.substr(0, kShown) + "..." : key) + "'";
}

// Runs `sql`, handing each result row to `onRow`; stops at the first failure.
Check forEachRow(sqlite3* db, const char* sql, const std::function<Check(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Query query(raw);
    if (rc != SQLITE_OK) return sqliteFailure(db, rc);
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        if (Check failure = onRow(query.get())) return failure;
    }
    if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
    return std::nullopt;
}

Check execute(sqlite3* db, const char* sql) {
    return forEachRow(db, sql, [](sqlite3_stmt*) { return Check{}; });
}

// SQLite heads its report with "*** in database main ***" and lists the
// faults one per line; the first fault is what the log line quotes.
std::string firstFault(const std::string& verdict) {
    std::size_t start = 0;
    while (start < verdict.size()) {
        const std::size_t end = std::min(verdict.find('\n', start), verdict.size());
        const std::string line = verdict.substr(start, end - start);
        if (!line.empty() && line.rfind("*** in database", 0) != 0) return line;
        start = end + 1;
    }
    return verdict.substr(0, verdict.find('\n'));
}

Check checkIntegrity(sqlite3* db) {
    std::string verdict;
    Check failure = forEachRow(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* row) {
        verdict = columnText(row, 0);
        return Check{};
    });
    if (failure) return failure;
    if (verdict != "ok") return damaged("integrity check failed: " + firstFault(verdict));
    return std::nullopt;
}

// WAL keeps each commit atomic and the previous state readable until the
// commit record is complete, so a killed process leaves a whole earlier
// state. NORMAL syncs only at checkpoints: a power cut may lose the last
// commits but never tears one, and a killed process loses nothing the OS
// already holds.
#ifndef __EMSCRIPTEN__
constexpr const char* kJournalMode = "wal";
constexpr const char* kJournalName = "WAL";
#else
// In the browser the file lives in memory and the page copies the data
// folder to IndexedDB between frames: a rollback journal leaves the main file
// whole after every commit, with no WAL or shared-memory file to copy along.
constexpr const char* kJournalMode = "delete";
constexpr const char* kJournalName = "a rollback journal";
#endif

Check setJournal(sqlite3* db, const fs::path& file) {
    std::string mode;
    Check failure = forEachRow(db, (std::string("PRAGMA journal_mode=") + kJournalMode).c_str(), [&](sqlite3_stmt* row) {
        mode = columnText(row, 0);
        return Check{};
    });
    if (failure) return failure;
    if (mode != kJournalMode) logWarning("store: " + file.string() + " could not switch to " + kJournalName + ", using journal mode " + mode);
    return execute(db, "PRAGMA synchronous=NORMAL");
}

using Column = std::tuple<std::string, std::string, int>;  // name, declared type, primary key
const std::vector<Column> kExpectedColumns = {{"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", "", 0}};

enum class Schema { Create, LeaveAlone };

// Creates the kv table in an empty file (unless told to leave it alone);
// anything else must already hold it exactly, or the file belongs to
// something else. `hasTable` tells whether rows can be read.
Check checkSchema(sqlite3* db, Schema schema = Schema::Create, bool* hasTable = nullptr) {
    if (hasTable) *hasTable = true;
    std::vector<Column> columns;
    Check failure = forEachRow(db, "SELECT name, type, pk FROM pragma_table_info('kv')", [&](sqlite3_stmt* row) {
        columns.emplace_back(columnText(row, 0), columnText(row, 1), sqlite3_column_int(row, 2));
        return Check{};
    });
    if (failure) return failure;
    if (columns == kExpectedColumns) return std::nullopt;
    if (!columns.empty()) return damaged("table kv has other columns than key, type, value");

    int tables = 0;
    failure = forEachRow(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* row) {
        tables = sqlite3_column_int(row, 0);
        return Check{};
    });
    if (failure) return failure;
    if (tables > 0) return damaged("it holds other tables but no kv table");
    if (schema == Schema::LeaveAlone) {
        if (hasTable) *hasTable = false;
        return std::nullopt;
    }
    return execute(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value)");
}

std::optional<StoreValue> readValue(sqlite3_stmt* row, sqlite3_int64 type) {
    const int stored = sqlite3_column_type(row, 2);
    switch (type) {
    case static_cast<int>(StoreType::Int):
        if (stored == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
                return StoreValue(static_cast<int32_t>(value));
        }
        break;
    case static_cast<int>(StoreType::Float):
        if (stored == SQLITE_FLOAT) {
            const double value = sqlite3_column_double(row, 2);
            if (std::isinf(value) || std::fabs(value) <= FLT_MAX) return StoreValue(static_cast<float>(value));
        }
        break;
    case static_cast<int>(StoreType::String):
        if (stored == SQLITE_TEXT) return StoreValue(columnText(row, 2));
        break;
    default:
        break;
    }
    return std::nullopt;
}

Check loadRows(sqlite3* db, std::map<std::string, StoreValue>& values) {
    return forEachRow(db, "SELECT key, type, value FROM kv", [&](sqlite3_stmt* row) -> Check {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return damaged("a row of kv has a key that is not text");
        std::string key = columnText(row, 0);
        std::optional<StoreValue> value;
        if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) value = readValue(row, sqlite3_column_int64(row, 1));
        if (!value) return damaged("the row for key " + shownKey(key) + " holds a value that does not match its type");
        values.emplace(std::move(key), std::move(*value));
        return std::nullopt;
    });
}

// How a connection takes the file. Shared is the normal way. Exclusive keeps
// the WAL index in the process's memory instead of the -shm file, which a
// full disk may not let SQLite grow; the data folder's lock already makes
// this process the file's only user.
enum class Locking { Shared, Exclusive };

// Opens `file`, checks it and reads every row.
std::variant<Connection, Failure> openChecked(const fs::path& file, std::map<std::string, StoreValue>& values,
                                              Locking locking = Locking::Shared) {
    sqlite3* raw = nullptr;
    // One connection, used by one thread at a time: no need for SQLite's own locking.
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) return sqliteFailure(db.get(), rc);
    sqlite3_busy_timeout(db.get(), 250);
    // Closing would otherwise checkpoint a WAL it found into the main file
    // and delete it, changing a file that may be about to be set aside.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (locking == Locking::Exclusive) {
        if (Check failure = execute(db.get(), "PRAGMA locking_mode=EXCLUSIVE")) return *failure;
    }

    std::map<std::string, StoreValue> loaded;
    // Only reads until the file is known to be good, so a file set aside
    // keeps exactly the bytes it was found with.
    Check failure = checkIntegrity(db.get());
    if (!failure) failure = checkSchema(db.get());
    if (!failure) failure = loadRows(db.get(), loaded);
    if (!failure) failure = setJournal(db.get(), file);
    if (failure) return *failure;
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    values = std::move(loaded);
    return db;
}

fs::path withSuffixOf(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// A "file:" address for `file` with every byte outside a few safe ones
// percent-encoded, so that no "?", "#" or "%" in a folder's name is taken
// for a part of the address.
std::string fileUri(const fs::path& file, const char* parameters) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + parameters;
}

// Reads every row of `file` without writing to it or beside it. A WAL file
// whose -shm cannot be created (a read-only folder) opens only as
// immutable, which is right when no WAL lies beside it to be replayed.
bool readWithoutWriting(const fs::path& file, std::map<std::string, StoreValue>& values) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    const bool walBeside = fs::exists(withSuffixOf(file, "-wal"), ec);
    for (const char* parameters : {"mode=ro", "immutable=1"}) {
        if (walBeside && std::strcmp(parameters, "immutable=1") == 0) break;
        sqlite3* raw = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
        const int rc = sqlite3_open_v2(fileUri(file, parameters).c_str(), &raw, flags, nullptr);
        Connection db(raw);
        if (rc != SQLITE_OK) continue;
        std::map<std::string, StoreValue> loaded;
        bool hasTable = false;
        Check failure = checkIntegrity(db.get());
        if (!failure) failure = checkSchema(db.get(), Schema::LeaveAlone, &hasTable);
        if (!failure && hasTable) failure = loadRows(db.get(), loaded);
        if (failure) continue;
        values = std::move(loaded);
        return true;
    }
    return false;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) { return withSuffixOf(file, suffix); }

const char* const kCompanions[] = {"-wal", "-shm"};

// Which of the -wal and -shm files were there before this process opened the file.
std::vector<bool> companionsPresent(const fs::path& file) {
    std::error_code ec;
    std::vector<bool> present;
    for (const char* companion : kCompanions) present.push_back(fs::exists(withSuffix(file, companion), ec));
    return present;
}

// Renames `file` to "<file>.damaged-<unix time>" (plus a counter should that
// name be taken), and with it the -wal and -shm that were there before.
// Companions our own failed open created are removed: a WAL left next to
// the new file would be replayed into it. Returns where the file went.
std::optional<fs::path> setAside(const fs::path& file, const std::vector<bool>& foundCompanions, std::string& error) {
    const std::string stamp = ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path aside = withSuffix(file, stamp);
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = withSuffix(file, stamp + "-" + std::to_string(n));

    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (size_t i = 0; i < std::size(kCompanions); ++i) {
        const fs::path from = withSuffix(file, kCompanions[i]);
        if (!fs::exists(from, ec)) continue;
        if (foundCompanions[i]) fs::rename(from, withSuffix(aside, kCompanions[i]), ec);
        if (!foundCompanions[i] || ec) fs::remove(from, ec);
        if (ec) {
            error = "cannot move " + from.string() + " away: " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

// The file stays as it is; what it holds is read if it can be, and this
// run's changes live in memory only.
void keepInMemoryOnly(const fs::path& file, const std::string& why, std::map<std::string, StoreValue>& values,
                      std::string& notKept) {
    const bool read = values.empty() && readWithoutWriting(file, values);
    logWarning("store: cannot use " + file.string() + " (" + why + "); " +
        (read ? "its values were read and " : "") + "changes are kept in memory only");
    notKept = why;
}

}  // namespace

void StoreDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

StoreDatabase::StoreDatabase(fs::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

StoreDatabase::~StoreDatabase() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    erase_.reset();
    sqlite3_close_v2(db_);
}

std::unique_ptr<StoreDatabase> StoreDatabase::open(const fs::path& file, std::map<std::string, StoreValue>& values,
                                                   std::string& notKept) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const std::vector<bool> foundCompanions = companionsPresent(file);
    std::string troubleAtOpen;
    auto attempt = openChecked(file, values);
    auto* first = std::get_if<Failure>(&attempt);
    if (first && first->problem == Problem::Unavailable && fs::is_regular_file(file, ec)) {
        // A full disk stops the -shm file from growing; the file itself is
        // probably fine and is tried once more with the WAL index in memory.
        troubleAtOpen = first->reason;
        attempt = openChecked(file, values, Locking::Exclusive);
        if (auto* again = std::get_if<Failure>(&attempt); again && again->problem == Problem::Unavailable)
            again->reason = troubleAtOpen;
    }
    if (auto* failure = std::get_if<Failure>(&attempt)) {
        if (failure->problem == Problem::Unavailable || !fs::exists(file, ec)) {
            keepInMemoryOnly(file, failure->reason, values, notKept);
            return nullptr;
        }
        std::string error;
        const std::optional<fs::path> aside = setAside(file, foundCompanions, error);
        if (!aside) {
            logWarning("store: cannot use " + file.string() + " (" + failure->reason + "; it could not be moved aside: " +
                error + "); changes are kept in memory only");
            notKept = error;
            return nullptr;
        }
        logWarning("store: " + file.string() + " is damaged or unreadable (" + failure->reason + "); moved it to " +
            aside->string() + " and starting with an empty store");
        attempt = openChecked(file, values);
        if (auto* again = std::get_if<Failure>(&attempt)) {
            keepInMemoryOnly(file, again->reason, values, notKept);
            return nullptr;
        }
    }

    std::unique_ptr<StoreDatabase> db(new StoreDatabase(file, std::get<Connection>(attempt).release()));
    db->troubleAtOpen_ = troubleAtOpen;
    if (!db->prepareStatements()) {
        keepInMemoryOnly(file, db->lastError(), values, notKept);
        return nullptr;
    }
    if (!troubleAtOpen.empty())
        logWarning("store: " + file.string() + " was read, but writing it may fail for now (" + troubleAtOpen +
            "); values stay in memory and the write is retried with later changes");
    return db;
}

bool StoreDatabase::read(const fs::path& file, std::map<std::string, StoreValue>& values) {
    return readWithoutWriting(file, values);
}

bool StoreDatabase::prepareStatements() {
    begin_ = prepare("BEGIN");
    commit_ = prepare("COMMIT");
    rollback_ = prepare("ROLLBACK");
    upsert_ = prepare(
        "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    erase_ = prepare("DELETE FROM kv WHERE key = ?1");
    return begin_ && commit_ && rollback_ && upsert_ && erase_;
}

StoreDatabase::Statement StoreDatabase::prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

bool StoreDatabase::run(sqlite3_stmt* statement) const {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

bool StoreDatabase::writeChange(const StoreChange& change) const {
    const auto& key = change.key;
    if (!change.value) {
        sqlite3_bind_text(erase_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return run(erase_.get());
    }
    sqlite3_stmt* upsert = upsert_.get();
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, static_cast<int>(change.value->index()));
    std::visit(
        [upsert](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                sqlite3_bind_int(upsert, 3, value);
            } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_double(upsert, 3, value);
            } else {
                sqlite3_bind_text(upsert, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            }
        },
        *change.value);
    return run(upsert);
}

std::optional<std::string> StoreDatabase::write(const std::vector<const StoreChange*>& changes) {
    bool ok = run(begin_.get());
    for (size_t i = 0; ok && i < changes.size(); ++i) ok = writeChange(*changes[i]);
    if (ok) ok = run(commit_.get());
    if (ok) return std::nullopt;

    std::string error = lastError();
    if (!sqlite3_get_autocommit(db_)) run(rollback_.get());
    return error;
}

bool StoreDatabase::fileWasMoved() const {
    int moved = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return moved != 0;
}

std::string StoreDatabase::lastError() const { return errorText(db_, sqlite3_extended_errcode(db_)); }

}  // namespace engine
