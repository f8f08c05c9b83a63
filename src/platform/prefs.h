// The preference store: typed key-value pairs that carry progress, play
// counters, best times and settings across scenes and runs. Backed by SQLite
// (WAL, synchronous=NORMAL); every write is committed at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
  public:
    using Warn = std::function<void(const std::string&)>;

    // Opens (or creates) the store at `path`; ":memory:" gives a store that
    // lives as long as the object. A regular file that is not a store or is
    // damaged is moved aside (renamed with a ".damaged-N" suffix), `warn` is
    // told both paths, and a fresh store is started. Anything else at the path
    // (a directory, a pipe, a device) is left alone and the run keeps its
    // preferences in memory; so does a read-only store, starting from what the
    // file holds, and so does a store in a folder the player may not write
    // (nothing new is kept then). Each case warns once. Two processes may
    // create the same store at once. No folder is made: a store in a folder
    // that is not there is kept in memory with a warning (the host makes the
    // store's own folder).
    explicit PrefStore(const std::string& path, Warn warn = {});
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Missing keys, and keys that hold another type, read as 0, 0.0 and "".
    std::int32_t get_int(const std::string& key) const;
    float get_float(const std::string& key) const;
    std::string get_string(const std::string& key) const;

    void set_int(const std::string& key, std::int32_t value);
    void set_float(const std::string& key, float value);
    void set_string(const std::string& key, const std::string& value);

    bool has_key(const std::string& key) const;
    void delete_all();

    // Every key the store holds with its value, in key order (a recorded game
    // notes the store it started from). Rows of no type of ours are left out.
    struct Entry {
        std::string key;
        char type = 'i';  // 'i' int, 'f' float, 's' string
        std::int32_t i = 0;
        float f = 0;
        std::string s;
    };
    std::vector<Entry> entries() const;

    const std::string& path() const { return path_; }
    // Counts the writes and clears so far: whoever applies settings looks
    // again only when it moved.
    std::uint64_t revision() const { return revision_; }

    // A phone's app going into the background may be killed there without a
    // word: the store file is closed cleanly (its write-ahead log folded in),
    // and opened again by the next read or write, or by reopen() when the app
    // comes back. A store kept in memory stays as it is.
    void close_for_background();
    void reopen();
    bool closed_for_background() const { return closed_; }

    // Called after every successful write with the key and the value as text;
    // the headless runner uses it to report what a run stored.
    std::function<void(const std::string& key, const std::string& value)> on_write;

  private:
    std::uint64_t revision_ = 0;
    enum class Type : int { Int = 1, Float = 2, String = 3 };
    struct Value;
    // How opening a file went: a damaged file is moved aside and replaced, an
    // unavailable one (locked, unwritable directory, disk error) is left alone.
    // A read-only file is copied into memory instead.
    // Busy: another process holds the file's lock for longer than the busy
    // time-out (two games creating the store at once); worth another try.
    enum class Opened { Ok, Damaged, Unavailable, ReadOnly, Busy };

    std::optional<Value> read(const std::string& key) const;
    void write(const std::string& key, Type type, const Value& v, const std::string& shown);
    Opened open_db(const std::string& path, std::string& why);
    static int check_store(sqlite3* db, bool& has_table, std::string& why);
    int prepare();
    Opened copy_read_only(std::string& why);
    bool adopt_copy(sqlite3* from, bool has_table, std::string& why);
    void close_db();
    void open_in_memory(const std::string& why);
    std::string move_aside(std::string& why);
    void tell(const std::string& line) const;

    std::string path_;
    Warn warn_;
    void wake() const;
    bool closed_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
};

}  // namespace engine
