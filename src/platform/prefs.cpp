#include "platform/prefs.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/file_read.h"

namespace engine {

namespace fs = std::filesystem;

struct PrefStore::Value {
    Type type = Type::Int;
    std::int64_t i = 0;
    double f = 0.0;
    std::string s;
};

namespace {

constexpr const char* kMemory = ":memory:";

// The one table the store keeps. `type` says which of the three kinds the
// value is, so a key read with another kind can be told apart from a match.
// Another process may create it at the same moment: whichever comes second
// finds it there.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)";

// How long one attempt waits on another process's lock, and how many attempts
// opening makes before it gives up on the file.
constexpr int kBusyMilliseconds = 500;
constexpr int kOpenAttempts = 8;

std::string float_text(float v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string db_error(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Errors that mean the bytes on disk are not a usable store of ours, as opposed
// to the disk, the lock or the directory being in the way for now.
bool is_damage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Runs a statement without parameters and hands each row's first column to
// `row`; returns the SQLite result code of the run.
template <typename Row>
int each_row(sqlite3* db, const char* sql, Row&& row) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string column_text(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_column_bytes(st, col)))
             : std::string();
}

bool exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A directory, a pipe or a device is never a store and is never opened:
// reading a pipe would block the game, and moving a device or a folder aside
// would wreck what is there.
std::string not_a_file(const fs::path& p) {
    return not_a_regular_file(p.string());
}

// `path` as an SQLite URI, for opening it with query parameters.
std::string file_uri(const std::string& path) {
    std::string out = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

PrefStore::PrefStore(const std::string& path, Warn warn) : path_(path), warn_(std::move(warn)) {
    if (path_ == kMemory) {
        std::string why;
        if (open_db(path_, why) != Opened::Ok) open_in_memory(why);
        return;
    }

    std::string why;
    Opened opened = open_db(path_, why);
    // Another game creating or opening the same store holds its lock for a
    // moment; SQLite's busy wait does not cover every step of that (a change
    // of journal mode under a reader gives up at once), so try again.
    for (int attempt = 1; opened == Opened::Busy && attempt < kOpenAttempts; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        opened = open_db(path_, why);
    }
    if (opened == Opened::Ok) return;
    // A store we may not open for writing (its folder is not ours, so the
    // write-ahead log cannot be made; or another process keeps it locked):
    // what it holds is read into memory, and the run says nothing new is kept.
    if ((opened == Opened::Unavailable || opened == Opened::Busy) && not_a_file(path_).empty() &&
        exists(path_)) {
        std::string read_why;
        if (copy_read_only(read_why) == Opened::Ok) {
            tell("store file '" + path_ + "' cannot be written (" + why +
                 "); playing on with its preferences in memory, nothing new in this run will "
                 "be kept");
            return;
        }
    }
    if (opened == Opened::Busy) opened = Opened::Unavailable;
    if (opened == Opened::ReadOnly) {
        opened = copy_read_only(why);
        if (opened == Opened::Ok) {
            tell("store file '" + path_ +
                 "' is read-only; playing on with its preferences in memory, " +
                 "changes made in this run will not be saved");
            return;
        }
    }
    if (opened == Opened::Unavailable) {
        open_in_memory("could not open '" + path_ + "' (" + why + ")");
        return;
    }

    std::string moved_to = move_aside(why);
    if (moved_to.empty()) {
        open_in_memory("store file '" + path_ + "' is damaged (" + why +
                       ") and could not be moved aside");
        return;
    }
    tell("store file '" + path_ + "' is damaged (" + why + "); moved it to '" + moved_to +
         "' and started a fresh store");
    std::string fresh_why;
    if (open_db(path_, fresh_why) != Opened::Ok)
        open_in_memory("could not create a fresh store at '" + path_ + "' (" + fresh_why + ")");
}

PrefStore::~PrefStore() {
    close_db();
}

void PrefStore::tell(const std::string& line) const {
    if (warn_)
        warn_("prefs: " + line);
    else
        std::cerr << "warning: prefs: " << line << '\n';
}

PrefStore::Opened PrefStore::open_db(const std::string& path, std::string& why) {
    close_db();
    bool on_disk = path != kMemory;
    if (on_disk) {
        // Only a regular file (or nothing yet) at the path and at its log's
        // paths is opened; anything else is left exactly as it is.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::string at = path + suffix;
            std::string kind = not_a_file(at);
            if (!kind.empty()) {
                why = "'" + at + "' is " + kind + ", not a store file; left it as it is";
                return Opened::Unavailable;
            }
        }
    }

    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = db_error(db_);
        close_db();
        const int primary = code & 0xff;
        return is_damage(code)                                      ? Opened::Damaged
               : primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Opened::Busy
                                                                    : Opened::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // SQLite quietly opens a file it may not write read-only; every write
    // would then fail. The caller copies such a store into memory instead.
    if (on_disk && sqlite3_db_readonly(db_, "main") == 1) {
        close_db();
        return Opened::ReadOnly;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file has passed the checks, closing must not fold a leftover
    // -wal into it or delete that log: a damaged store is moved aside as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool has_table = false;
    rc = check_store(db_, has_table, why);
    if (rc != SQLITE_OK) return fail(rc);
    if (!why.empty()) {
        close_db();
        return Opened::Damaged;
    }

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL with synchronous=NORMAL: a commit is one append to the log, and a
    // crash mid-write leaves the last committed state.
    if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return fail(rc);
    if (!has_table &&
        (rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    if ((rc = prepare()) != SQLITE_OK) return fail(rc);
    return Opened::Ok;
}

// Everything here only reads, so a file that turns out damaged is moved aside
// byte for byte as it was. The quick check is also the first read of the file:
// one that is not a database at all fails there. Returns the SQLite code of a
// failed read; a store that reads but is not ours leaves the reason in `why`.
int PrefStore::check_store(sqlite3* db, bool& has_table, std::string& why) {
    why.clear();
    std::string check;
    int rc = each_row(db, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
        if (check.empty()) check = column_text(st, 0);  // the first problem is enough to name
    });
    if (rc != SQLITE_OK) return rc;
    if (check != "ok") {
        why = "integrity check: " + check;
        return SQLITE_OK;
    }

    // Schema: either an empty database (new file) or exactly our table.
    int objects = 0;
    rc = each_row(db, "SELECT count(*) FROM sqlite_master",
                  [&](sqlite3_stmt* st) { objects = sqlite3_column_int(st, 0); });
    if (rc != SQLITE_OK) return rc;
    int columns = 0;
    bool columns_match = true;
    rc = each_row(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* st) {
        // cid, name, type, notnull, dflt_value, pk
        static const char* const kNames[] = {"key", "type", "value"};
        static const char* const kTypes[] = {"TEXT", "INTEGER", ""};
        int cid = sqlite3_column_int(st, 0);
        if (cid < 0 || cid > 2 || column_text(st, 1) != kNames[cid] ||
            column_text(st, 2) != kTypes[cid] || sqlite3_column_int(st, 5) != (cid == 0 ? 1 : 0) ||
            (cid == 1 && sqlite3_column_int(st, 3) != 1))
            columns_match = false;
        ++columns;
    });
    if (rc != SQLITE_OK) return rc;
    if ((columns != 0 || objects != 0) && (columns != 3 || !columns_match))
        why = columns == 0 ? "no prefs table" : "prefs table has the wrong columns";
    has_table = columns != 0;
    return SQLITE_OK;
}

int PrefStore::prepare() {
    const char* select = "SELECT type, value FROM prefs WHERE key = ?1";
    const char* upsert = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
    const char* wipe = "DELETE FROM prefs";
    int rc = SQLITE_OK;
    if ((rc = sqlite3_prepare_v2(db_, select, -1, &select_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, wipe, -1, &delete_all_, nullptr)) != SQLITE_OK)
        return rc;
    return SQLITE_OK;
}

// A store file we may read but not write: its preferences are copied into an
// in-memory store, so progress still shows and the file stays as it is.
PrefStore::Opened PrefStore::copy_read_only(std::string& why) {
    auto attempt = [&](const std::string& name, int flags, bool& has_table) {
        sqlite3* ro = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &ro, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(ro, 1);
            rc = check_store(ro, has_table, why);
        }
        if (rc != SQLITE_OK) why = db_error(ro);
        Opened result = rc != SQLITE_OK ? (is_damage(rc) ? Opened::Damaged : Opened::Unavailable)
                        : !why.empty()
                            ? Opened::Damaged
                            : (adopt_copy(ro, has_table, why) ? Opened::Ok : Opened::Unavailable);
        sqlite3_close(ro);
        return result;
    };
    bool has_table = false;
    Opened opened = attempt(path_, SQLITE_OPEN_READONLY, has_table);
    // In a folder we may not write either, SQLite cannot set up the shared
    // index a WAL store is read through. With no log beside it, the file alone
    // holds every committed write and can be read as an unchanging file.
    std::error_code ec;
    if (opened == Opened::Unavailable &&
        (!exists(path_ + "-wal") || fs::file_size(path_ + "-wal", ec) == 0))
        opened = attempt(file_uri(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                         has_table);
    return opened;
}

// Makes an in-memory copy of `from` the store; false (with `why`) if it failed.
bool PrefStore::adopt_copy(sqlite3* from, bool has_table, std::string& why) {
    sqlite3* mem = nullptr;
    if (sqlite3_open_v2(kMemory, &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        why = db_error(mem);
        sqlite3_close(mem);
        return false;
    }
    int rc = SQLITE_DONE;
    if (has_table) {
        sqlite3_backup* copy = sqlite3_backup_init(mem, "main", from, "main");
        rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(mem);
        sqlite3_backup_finish(copy);
    } else {
        rc = sqlite3_exec(mem, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK ? SQLITE_DONE
                                                                                     : SQLITE_ERROR;
    }
    if (rc != SQLITE_DONE) {
        why = "copying into memory failed: " + std::string(db_error(has_table ? from : mem));
        sqlite3_close(mem);
        return false;
    }
    close_db();
    db_ = mem;
    sqlite3_extended_result_codes(db_, 1);
    if ((rc = prepare()) != SQLITE_OK) {
        why = db_error(db_);
        close_db();
        return false;
    }
    return true;
}

void PrefStore::close_db() {
    for (sqlite3_stmt** st : {&select_, &upsert_, &delete_all_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Last resort so the game still runs: nothing on disk is touched, and this
// run's progress lives only as long as the process.
void PrefStore::open_in_memory(const std::string& why) {
    tell(why + "; keeping preferences in memory for this run, they will not be saved");
    std::string mem_why;
    if (open_db(kMemory, mem_why) != Opened::Ok)
        tell("could not even start an in-memory store (" + mem_why + "); preferences are off");
}

// Renames the damaged file (and its -wal/-shm companions) to the first free
// "<path>.damaged-N"; returns the new path, or "" with `why` extended.
std::string PrefStore::move_aside(std::string& why) {
    close_db();
    if (std::string kind = not_a_file(path_); !kind.empty()) {
        why += "; '" + path_ + "' is " + kind + ", left it as it is";
        return {};
    }
    std::string target;
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path_ + ".damaged-" + std::to_string(n);
        if (!exists(candidate) && !exists(candidate + "-wal") && !exists(candidate + "-shm")) {
            target = candidate;
            break;
        }
    }
    if (target.empty()) {
        why += "; no free .damaged-N name";
        return {};
    }
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        why += "; rename to '" + target + "' failed: " + ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = path_ + suffix;
        if (exists(side)) {
            fs::rename(side, target + suffix, ec);
            // A companion left behind would be read into the fresh store.
            if (ec) {
                why += "; could not move '" + side + "': " + ec.message();
                return {};
            }
        }
    }
    return target;
}

std::optional<PrefStore::Value> PrefStore::read(const std::string& key) const {
    wake();
    if (!select_) return std::nullopt;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Value> out;
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        Value v;
        int type = sqlite3_column_int(select_, 0);
        int stored = sqlite3_column_type(select_, 1);
        if (type == static_cast<int>(Type::Int) && stored == SQLITE_INTEGER) {
            v.type = Type::Int;
            v.i = sqlite3_column_int64(select_, 1);
            out = v;
        } else if (type == static_cast<int>(Type::Float) &&
                   (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER || stored == SQLITE_NULL)) {
            // SQLite stores NaN as NULL; a float key holding NULL was a NaN.
            v.type = Type::Float;
            v.f = stored == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                        : sqlite3_column_double(select_, 1);
            out = v;
        } else if (type == static_cast<int>(Type::String) && stored == SQLITE_TEXT) {
            v.type = Type::String;
            v.s = column_text(select_, 1);
            out = v;
        } else {
            // A row we did not write (edited by hand): the key exists but has
            // no readable value, so it still counts for has_key.
            v.type = static_cast<Type>(0);
            out = v;
        }
    } else if (rc != SQLITE_DONE) {
        tell("could not read key '" + key + "' from '" + path_ + "': " + db_error(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return out;
}

void PrefStore::write(const std::string& key, Type type, const Value& v, const std::string& shown) {
    wake();
    if (!upsert_) {
        tell("could not save key '" + key + "': no store is open");
        return;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    switch (type) {
        case Type::Int:
            sqlite3_bind_int64(upsert_, 3, v.i);
            break;
        case Type::Float:
            sqlite3_bind_double(upsert_, 3, v.f);
            break;
        case Type::String:
            sqlite3_bind_text64(upsert_, 3, v.s.data(), v.s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
    }
    int rc = sqlite3_step(upsert_);
    std::string error = rc == SQLITE_DONE ? "" : db_error(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE) {
        tell("could not save key '" + key + "' to '" + path_ + "': " + error);
        return;
    }
    ++revision_;
    if (on_write) on_write(key, shown);
}

std::int32_t PrefStore::get_int(const std::string& key) const {
    auto v = read(key);
    if (!v || v->type != Type::Int) return 0;
    if (v->i < std::numeric_limits<std::int32_t>::min() ||
        v->i > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(v->i);
}

float PrefStore::get_float(const std::string& key) const {
    auto v = read(key);
    if (!v || v->type != Type::Float) return 0.0f;
    return static_cast<float>(v->f);
}

std::string PrefStore::get_string(const std::string& key) const {
    auto v = read(key);
    if (!v || v->type != Type::String) return {};
    return v->s;
}

void PrefStore::set_int(const std::string& key, std::int32_t value) {
    Value v;
    v.type = Type::Int;
    v.i = value;
    write(key, Type::Int, v, std::to_string(value));
}

void PrefStore::set_float(const std::string& key, float value) {
    Value v;
    v.type = Type::Float;
    v.f = static_cast<double>(value);  // every float is exact as a double
    write(key, Type::Float, v, float_text(value));
}

void PrefStore::set_string(const std::string& key, const std::string& value) {
    Value v;
    v.type = Type::String;
    v.s = value;
    write(key, Type::String, v, value);
}

bool PrefStore::has_key(const std::string& key) const {
    return read(key).has_value();
}

std::vector<PrefStore::Entry> PrefStore::entries() const {
    std::vector<std::string> keys;
    wake();
    if (db_)
        each_row(db_, "SELECT key FROM prefs ORDER BY key",
                 [&](sqlite3_stmt* st) { keys.push_back(column_text(st, 0)); });
    std::vector<Entry> out;
    for (const std::string& k : keys) {
        auto v = read(k);
        if (!v) continue;
        Entry e;
        e.key = k;
        if (v->type == Type::Int && v->i >= std::numeric_limits<std::int32_t>::min() &&
            v->i <= std::numeric_limits<std::int32_t>::max()) {
            e.type = 'i';
            e.i = static_cast<std::int32_t>(v->i);
        } else if (v->type == Type::Float) {
            e.type = 'f';
            e.f = static_cast<float>(v->f);
        } else if (v->type == Type::String) {
            e.type = 's';
            e.s = v->s;
        } else {
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

void PrefStore::delete_all() {
    wake();
    if (!delete_all_) return;
    int rc = sqlite3_step(delete_all_);
    std::string error = rc == SQLITE_DONE ? "" : db_error(db_);
    sqlite3_reset(delete_all_);
    if (rc != SQLITE_DONE) {
        tell("could not clear '" + path_ + "': " + error);
        return;
    }
    ++revision_;
}

void PrefStore::close_for_background() {
    if (closed_ || !db_) return;
    // Only a store on disk: one in memory would lose what it holds.
    const char* file = sqlite3_db_filename(db_, "main");
    if (!file || !*file) return;
    close_db();  // the last connection's close folds the log into the file
    closed_ = true;
}

void PrefStore::reopen() {
    if (!closed_) return;
    closed_ = false;
    std::string why;
    if (open_db(path_, why) != Opened::Ok)
        open_in_memory("could not open '" + path_ + "' again (" + why + ")");
}

void PrefStore::wake() const {
    if (closed_) const_cast<PrefStore*>(this)->reopen();
}

}  // namespace engine
