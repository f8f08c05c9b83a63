/*
 * Exercises a typed key-value preference store kept in SQLite: values must round-trip exactly,
 * outlive a reopen or an abrupt exit, and remain usable in memory when the path cannot serve as a
 * store. The on-disk tests build a scene under a per-test folder, open a store on it with a
 * Warnings sink, then compare the collected lines and the files with what was there before.
 * Damaged files and odd path types come from tables of maker functions, each row run in its own
 * subfolder. Tests that need limited permissions run in a forked child, which reports through a
 * pipe and its exit code. Inner blocks around a store decide when it is closed, so their placement
 * matters.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;

// A fresh directory per test, named after the test, cleared before use.
fs::path test_dir() {
    // There is a current test only while one is running, so this must be called from a test body
    // or something it calls.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have slashes in their names, which would otherwise turn one folder into
    // nested ones.
    for (char& c : name)
        if (c == '/') c = '_';
    fs::path dir = fs::path(testing::TempDir()) / "tornado_prefs" / name;
    // The temp folder outlives a run, and leftovers would change results: an old
    // prefs.db.damaged-2, for one, would push the next free number to 3.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a missing file shows up as a failed comparison against the expected text.
std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete on return. Existing content is replaced.
void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Collects what a store warns about, one entry per call. The sink holds a pointer to this object,
// so it must outlive the store and stay where it is; the tests declare it before the store for
// that reason.
struct Warnings {
    std::vector<std::string> lines;
    PrefStore::Warn sink() {
        return [this](const std::string& l) { lines.push_back(l); };
    }
};

TEST(PrefStore, IntsRoundTrip) {
    PrefStore store(":memory:");
    const std::int32_t cases[] = {0,
                                  1,
                                  -1,
                                  42,
                                  -987654,
                                  std::numeric_limits<std::int32_t>::max(),
                                  std::numeric_limits<std::int32_t>::min()};
    // One key serves all the values, so each pass after the first also checks that a write
    // replaces the old value.
    for (std::int32_t v : cases) {
        store.set_int("level", v);
        EXPECT_EQ(store.get_int("level"), v);
    }
}

TEST(PrefStore, FloatsRoundTripExactly) {
    PrefStore store(":memory:");
    const float cases[] = {0.0f,
                           -0.0f,
                           0.1f,
                           1.0f / 3.0f,
                           -123.456f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity()};
    for (float v : cases) {
        store.set_float("best_time", v);
        float got = store.get_float("best_time");
        // Negative zero compares equal to zero, so only the sign bit shows whether -0.0f kept its
        // sign.
        EXPECT_EQ(std::signbit(got), std::signbit(v)) << v;
        EXPECT_EQ(got, v);
    }
    // NaN is unequal even to itself and would fail the comparison in the loop, so it gets its own
    // check.
    store.set_float("best_time", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store.get_float("best_time")));
}

TEST(PrefStore, StringsAndOddKeysRoundTrip) {
    PrefStore store(":memory:");
    struct Case {
        std::string key, value;
    };
    // The quotes and SQL fragments would break or alter a statement made by pasting text together.
    // The explicit length of 10 (3 + 1 + 6) keeps the embedded NUL and what follows it; without it
    // the string would end at "nul".
    const Case cases[] = {
        {"player_name", "龙卷风"},
        {"greeting", "你好，世界！农场和城镇"},
        {"empty", ""},
        {"it's", "O'Brien \"quoted\""},
        {"k; DROP TABLE prefs; --", "v'); DELETE FROM prefs; --"},
        {"键", std::string("nul\0inside", 10)},
    };
    // Everything is written before anything is read, so a key or value that ran as SQL would show
    // as the loss of other entries.
    for (const Case& c : cases) store.set_string(c.key, c.value);
    for (const Case& c : cases) {
        EXPECT_TRUE(store.has_key(c.key)) << c.key;
        EXPECT_EQ(store.get_string(c.key), c.value) << c.key;
    }
}

TEST(PrefStore, MissingAndWrongTypeReadAsDefaults) {
    PrefStore store(":memory:");
    store.set_int("i", 7);
    store.set_float("f", 2.5f);
    store.set_string("s", "x");
    for (const char* key : {"i", "f", "s", "missing"}) {
        // A std::string makes the comparisons below go by content; on the raw pointers they would
        // compare addresses.
        std::string k = key;
        // Each getter skips the one key of its own type. For "f" the int and string getters must
        // give 0 and "", while for "missing" all three getters are tried.
        if (k != "i") {
            EXPECT_EQ(store.get_int(k), 0) << k;
        }
        if (k != "f") {
            EXPECT_EQ(store.get_float(k), 0.0f) << k;
        }
        if (k != "s") {
            EXPECT_EQ(store.get_string(k), "") << k;
        }
        EXPECT_EQ(store.has_key(k), k != "missing") << k;
    }
    // A key changes type when written with another one.
    store.set_string("i", "seven");
    // The string takes the place of the int rather than standing beside it under the same key.
    EXPECT_EQ(store.get_int("i"), 0);
    EXPECT_EQ(store.get_string("i"), "seven");
}

TEST(PrefStore, DeleteAllRemovesEveryKey) {
    PrefStore store(":memory:");
    store.set_int("a", 1);
    store.set_float("b", 1.5f);
    store.set_string("c", "x");
    store.delete_all();
    for (const char* k : {"a", "b", "c"}) EXPECT_FALSE(store.has_key(k)) << k;
    // Writing again shows that the store is still usable after being emptied, not just empty.
    store.set_int("a", 2);
    EXPECT_EQ(store.get_int("a"), 2);
}

TEST(PrefStore, OnWriteReportsKeyAndValueText) {
    PrefStore store(":memory:");
    std::vector<std::string> seen;
    store.on_write = [&](const std::string& k, const std::string& v) {
        seen.push_back(k + "=" + v);
    };
    store.set_int("lives", -3);
    store.set_float("speed", 0.1f);
    store.set_string("name", "龙");
    // Comparing the whole list checks order and count too. The float must appear in short form:
    // 0.1f widened to double and printed in full would read 0.10000000149011612.
    EXPECT_EQ(seen, (std::vector<std::string>{"lives=-3", "speed=0.1", "name=龙"}));
}

TEST(PrefStore, PersistsAcrossReopenInNewDirectories) {
    fs::path file = test_dir() / "deep" / "er" / "prefs.db";
    // The test makes the parent folders itself because the store does not; MakesNoFolderForItsFile
    // relies on that.
    fs::create_directories(file.parent_path());
    // Both stores below share this sink, so the final check covers the first opening as well as
    // the reopening.
    Warnings w;
    {
        PrefStore store(file.string(), w.sink());
        store.set_int("LEVEL3", 1);
        store.set_float("time", 12.75f);
        store.set_string("名字", "旋风");
    }
    ASSERT_TRUE(fs::is_regular_file(file));
    std::string mode;
    {
        // A separate connection can ask for the mode because WAL is recorded in the database file
        // itself, unlike the other journal modes.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        sqlite3_exec(
            db, "PRAGMA journal_mode",
            [](void* out, int, char** v, char**) {
                *static_cast<std::string*>(out) = v[0] ? v[0] : "";
                // A non-zero return would make sqlite3_exec stop with an error.
                return 0;
            },
            &mode, nullptr);
        sqlite3_close(db);
    }
    EXPECT_EQ(mode, "wal");
    PrefStore store(file.string(), w.sink());
    EXPECT_EQ(store.get_int("LEVEL3"), 1);
    EXPECT_EQ(store.get_float("time"), 12.75f);
    EXPECT_EQ(store.get_string("名字"), "旋风");
    EXPECT_TRUE(w.lines.empty());
}

TEST(PrefStore, WritesSurviveAProcessThatDiesWithoutClosing) {
    fs::path file = test_dir() / "prefs.db";
    // The child writes and exits at once: no destructor, no checkpoint, so
    // the values live only in the committed log.
    EXPECT_EXIT(
        {
            PrefStore store(file.string());
            store.set_int("LEVEL5", 1);
            store.set_string("name", "旋风");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    // EXPECT_EXIT waits for the child, so this store opens the file after its writer is gone and
    // has to recover the values without a warning.
    Warnings w;
    PrefStore store(file.string(), w.sink());
    EXPECT_EQ(store.get_int("LEVEL5"), 1);
    EXPECT_EQ(store.get_string("name"), "旋风");
    EXPECT_TRUE(w.lines.empty());
}

// Each case makes a store file that must not be trusted; the store moves it
// aside untouched, names both paths once, and starts fresh.
struct DamageCase {
    const char* name;
    // Called with a path that does not exist yet, inside a folder that does.
    void (*make)(const fs::path&);
    bool with_log;  // a leftover -wal file that must travel with the store file
};

void make_garbage(const fs::path& p) {
    std::string bytes;
    // A fixed pattern makes failures repeatable: the bytes start 7, 138, 13 and, as 131 is odd,
    // run through all 256 values before repeating. The start does not match the header of a SQLite
    // file.
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
    write_bytes(p, bytes);
}

// The ASSERT macros need a void function and leave only this helper, so a failure here is recorded
// but the caller carries on.
void make_sqlite(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A sound SQLite database that simply has no prefs table, so being able to open the file is not
// enough to accept it.
void make_wrong_schema(const fs::path& p) {
    make_sqlite(
        p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
}

// The table has the right name but lacks the key, type and value columns, so a check by table name
// alone would let it through.
void make_wrong_columns(const fs::path& p) {
    make_sqlite(p, "CREATE TABLE prefs(k TEXT, v TEXT);");
}

// 2000 rows of 200 characters make about 400,000 bytes, so the table spans many pages. Cutting the
// file in half leaves the first page with the header and schema intact while pages they lead to
// are gone; the damage shows only to a check that looks past the schema.
void make_truncated(const fs::path& p) {
    make_sqlite(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                "INSERT INTO prefs SELECT 'key' || i, 3, printf('%.200c', 'x') FROM n;");
    fs::resize_file(p, fs::file_size(p) / 2);
}

const DamageCase kDamage[] = {
    {"garbage", make_garbage, true},
    {"wrong_schema", make_wrong_schema, false},
    {"wrong_columns", make_wrong_columns, false},
    {"truncated", make_truncated, false},
};

TEST(PrefStore, DamagedFileIsMovedAsideAndReplaced) {
    fs::path root = test_dir();
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps the numbering of moved-aside files separate, so each case can
        // expect the same N.
        fs::path dir = root / c.name;
        fs::create_directories(dir);
        fs::path file = dir / "prefs.db";
        c.make(file);
        // Taken before the store sees the file, as the reference for the moved copy.
        std::string before = read_bytes(file);
        if (c.with_log) write_bytes(dir / "prefs.db-wal", "leftover log");
        // An earlier moved-aside file keeps its name; the next free N is used.
        write_bytes(dir / "prefs.db.damaged-1", "older");
        // Number 1 is taken by the file just written, so the damaged store must become number 2.
        fs::path moved = dir / "prefs.db.damaged-2";

        Warnings w;
        {
            PrefStore store(file.string(), w.sink());
            ASSERT_EQ(w.lines.size(), 1u);
            EXPECT_NE(w.lines[0].find(file.string()), std::string::npos) << w.lines[0];
            EXPECT_NE(w.lines[0].find(moved.string()), std::string::npos) << w.lines[0];
            EXPECT_EQ(w.lines[0].find('\n'), std::string::npos);

            store.set_int("fresh", 5);
            EXPECT_EQ(store.get_int("fresh"), 5);
            // The truncated case held a row with this key; nothing may be carried over from the
            // damaged file.
            EXPECT_FALSE(store.has_key("key1"));
        }
        EXPECT_EQ(read_bytes(dir / "prefs.db.damaged-1"), "older");
        if (c.with_log) {
            // The suffix goes after the number, so the log still has the name SQLite would look
            // for beside the moved database.
            EXPECT_EQ(read_bytes(dir / "prefs.db.damaged-2-wal"), "leftover log");
        }
        // Compared as a bool so that a failure prints the message rather than pages of binary
        // data.
        EXPECT_TRUE(read_bytes(moved) == before) << "moved file differs from the original";

        // The fresh store is a real file that survives a reopen.
        PrefStore again(file.string(), w.sink());
        EXPECT_EQ(again.get_int("fresh"), 5);
        // Still the one line from the first opening: the fresh file must be accepted without a new
        // warning.
        EXPECT_EQ(w.lines.size(), 1u);
    }
}

// Whatever stands at the store's path that is not a regular file is never
// opened, renamed or written: the run warns once and keeps its preferences in
// memory. `make` builds the thing at `at` (the store path or a companion).
struct NotAFileCase {
    const char* name;
    const char* at;  // "" for the store path itself, else the companion's suffix
    // `at` is where the thing must stand; `dir` is the case's folder, where the link makers put
    // their target so that the listing covers it too.
    void (*make)(const fs::path& dir, const fs::path& at);
};

// The folder has content, so a store that emptied or replaced it would be noticed in the listing.
void make_folder(const fs::path&, const fs::path& at) {
    fs::create_directories(at / "saves");
    write_bytes(at / "saves" / "slot1", "keep me");
}

// Opening a fifo can block until the other end is opened, so a store that tried it could hang
// instead of failing.
void make_fifo(const fs::path&, const fs::path& at) {
    ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
}

void make_link_to_folder(const fs::path& dir, const fs::path& at) {
    make_folder(dir, dir / "target");
    fs::create_symlink(dir / "target", at);
}

void make_link_to_fifo(const fs::path& dir, const fs::path& at) {
    make_fifo(dir, dir / "target");
    fs::create_symlink(dir / "target", at);
}

// The target is a device outside the test folder; the listing records only the link.
void make_link_to_dev_null(const fs::path&, const fs::path& at) {
    fs::create_symlink("/dev/null", at);
}

// In the last two rows the store path itself does not exist. As the listing must not change, the
// store may not create prefs.db there either.
const NotAFileCase kNotAFile[] = {
    {"folder", "", make_folder},
    {"fifo", "", make_fifo},
    {"link_to_folder", "", make_link_to_folder},
    {"link_to_fifo", "", make_link_to_fifo},
    {"link_to_dev_null", "", make_link_to_dev_null},
    {"fifo_as_log", "-wal", make_fifo},
    {"folder_as_index", "-shm", make_folder},
};

// Every entry under `dir` with its type and, for files, its bytes.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
         ++it) {
        // Looks at the entry itself and not at what a link points to, so a link replaced by a real
        // file or folder changes the listing.
        fs::file_status st = it->symlink_status();
        std::string line = fs::relative(it->path(), dir).string() + " " +
                           std::to_string(static_cast<int>(st.type()));
        // Only regular files are read; reading a fifo here could block the test.
        if (fs::is_regular_file(st)) line += " " + read_bytes(it->path());
        if (fs::is_symlink(st)) it.disable_recursion_pending();
        out.push_back(line);
    }
    // Directory order is unspecified, so two listings of an unchanged folder could differ without
    // the sort.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(PrefStore, NotARegularFileIsLeftAloneAndPlaysInMemory) {
    fs::path root = test_dir();
    for (const NotAFileCase& c : kNotAFile) {
        SCOPED_TRACE(c.name);
        fs::path dir = root / c.name;
        fs::create_directories(dir);
        fs::path file = dir / "prefs.db";
        c.make(dir, fs::path(file.string() + c.at));
        std::vector<std::string> before = listing(dir);

        // The second run meets whatever the first one left behind and must behave the same, with
        // its own single warning.
        for (int run = 0; run < 2; ++run) {
            Warnings w;
            PrefStore store(file.string(), w.sink());
            ASSERT_EQ(w.lines.size(), 1u);
            // The suffix is part of the expected text, so for fifo_as_log the warning must name
            // prefs.db-wal and not the store path.
            EXPECT_NE(w.lines[0].find(file.string() + c.at + "' is "), std::string::npos)
                << w.lines[0];
            EXPECT_NE(w.lines[0].find("in memory"), std::string::npos) << w.lines[0];
            // Twelve writes end with the value 11 and must add no warning to the one given on
            // opening.
            for (int i = 0; i < 12; ++i) store.set_int("LEVEL1", i);
            EXPECT_EQ(store.get_int("LEVEL1"), 11);
            EXPECT_EQ(w.lines.size(), 1u);
        }
        // Checked once both stores are closed, so anything done while closing counts too.
        EXPECT_EQ(listing(dir), before);
    }
}

// Runs `body` in a child process that may not write files it does not own:
// as root the child drops to the "nobody" user first. The child reports a
// failed check on stderr and exits with 1; 0 is success, 77 "cannot drop".
struct ChildResult {
    // Stays -1 when the pipe cannot be made, which callers treat as a failure, being neither 0 nor
    // the 77 that skips.
    int code = -1;
    std::string said;
};

template <typename Body>
ChildResult run_unprivileged(Body body) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        // Sends stderr into the pipe, so text from CHILD_CHECK ends up in `said`.
        dup2(out[1], 2);
        // The group has to go first: once the user is no longer root, the process may not change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        // _exit skips exit handlers and the flushing of stdio buffers copied from the parent,
        // which could otherwise print test output twice.
        _exit(body() ? 0 : 1);
    }
    // The parent's copy of the write end must be closed, or the read loop would never see the end
    // of the data.
    close(out[1]);
    ChildResult r;
    char buf[512];
    // The pipe is drained before waiting; the other way round, a child with more to say than the
    // pipe holds would block and both would wait forever.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        r.said.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gets 128 plus the signal number, so signal 11 gives 139 and
    // cannot be mistaken for success or 77.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// For use in a body that returns bool, since it returns false from it. The test macros are no help
// there: a failure they record stays in the child's memory.
#define CHILD_CHECK(cond)                                                  \
    do {                                                                   \
        if (!(cond)) {                                                     \
            std::fprintf(stderr, "line %d: %s failed\n", __LINE__, #cond); \
            return false;                                                  \
        }                                                                  \
    } while (0)

// The store pointed at /dev/null. The store runs in an unprivileged child, so
// even a store that went wrong could not rename or replace the device.
TEST(PrefStore, DevNullIsLeftAlone) {
    ChildResult r = run_unprivileged([] {
        Warnings w;
        {
            PrefStore store("/dev/null", w.sink());
            store.set_string("name", "旋风");
            CHILD_CHECK(store.get_string("name") == "旋风");
        }
        // Counted after the store is closed, so a warning given while closing would be caught as
        // well.
        CHILD_CHECK(w.lines.size() == 1);
        CHILD_CHECK(w.lines[0].find("'/dev/null' is a character device") != std::string::npos);
        return true;
    });
    if (r.code == 77) GTEST_SKIP() << "cannot drop root to point the store at /dev/null";
    EXPECT_EQ(r.code, 0) << r.said;
    // With an error code a missing path is reported as a file type instead of thrown as an
    // exception.
    std::error_code ec;
    EXPECT_EQ(fs::symlink_status("/dev/null", ec).type(), fs::file_type::character);
    for (const char* side : {"/dev/null.damaged-1", "/dev/null-wal", "/dev/null-shm"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(side, ec))) << side;
}

// A store file the player may read but not write (a read-only copy, a file
// left by another user): the stored progress shows, the run plays on in
// memory with one warning however often the game writes, and the file and
// its folder are left exactly as they were.
TEST(PrefStore, ReadOnlyFileWarnsOncePlaysInMemoryAndKeepsTheFile) {
    fs::path root = test_dir();
    fs::permissions(root, fs::perms::all);  // the unprivileged child's tmp space
    // SQLite keeps the -wal and -shm files beside the database, so whether the folder accepts new
    // files makes a different situation for a store that cannot write its file.
    for (bool folder_writable : {true, false}) {
        SCOPED_TRACE(folder_writable ? "folder writable" : "folder read-only");
        fs::path dir = root / (folder_writable ? "open" : "shut");
        fs::create_directories(dir);
        fs::path file = dir / "prefs.db";
        {
            PrefStore store(file.string());
            store.set_int("LEVEL2", 1);
            store.set_string("name", "旋风");
        }
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // In the second pass only the owner may create files; a child that dropped from root can
        // still list and enter the folder.
        fs::permissions(dir, folder_writable ? fs::perms::all
                                             : fs::perms::owner_all | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
        std::string bytes = read_bytes(file);

        // The child works on a forked copy of memory, so the store, the warnings and the write
        // count must be checked inside the body; only the exit code and stderr text come back.
        ChildResult r = run_unprivileged([&] {
            Warnings w;
            PrefStore store(file.string(), w.sink());
            CHILD_CHECK(store.get_int("LEVEL2") == 1);
            CHILD_CHECK(store.get_string("name") == "旋风");
            int writes = 0;
            store.on_write = [&](const std::string&, const std::string&) { ++writes; };
            for (int i = 0; i < 12; ++i) store.set_float("time", 0.5f * static_cast<float>(i));
            store.set_int("LEVEL3", 1);
            // Twelve floats and one int: on_write must fire for writes kept in memory as well.
            CHILD_CHECK(writes == 13);
            // The last pass has i = 11, and 0.5 * 11 = 5.5 is exact in a float.
            CHILD_CHECK(store.get_float("time") == 5.5f);
            CHILD_CHECK(store.get_int("LEVEL3") == 1);
            CHILD_CHECK(w.lines.size() == 1);
            CHILD_CHECK(w.lines[0].find("'" + file.string() + "' is read-only") !=
                        std::string::npos);
            for (auto& l : w.lines) std::fprintf(stderr, "%s\n", l.c_str());
            return true;
        });
        if (r.code == 77) GTEST_SKIP() << "cannot drop root to test a read-only file";
        EXPECT_EQ(r.code, 0) << r.said;
        EXPECT_TRUE(read_bytes(file) == bytes);
        for (auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
        // Opens the folder again before the parent puts a store on the file.
        fs::permissions(dir, fs::perms::all);
        PrefStore again(file.string());
        EXPECT_EQ(again.get_int("LEVEL2"), 1);
        // LEVEL3 was set only in the child, so finding it here would mean that the in-memory
        // values reached the file.
        EXPECT_FALSE(again.has_key("LEVEL3"));
    }
}

TEST(PrefStore, MakesNoFolderForItsFile) {
    // A store named in a folder that is not there plays in memory: the
    // player's typo makes no folders.
    fs::path dir = test_dir();
    fs::path file = dir / "not_there" / "prefs.db";
    Warnings w;
    PrefStore store(file.string(), w.sink());
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_NE(w.lines[0].find(file.string()), std::string::npos) << w.lines[0];
    store.set_int("k", 1);
    EXPECT_EQ(store.get_int("k"), 1);
    // Checked after a write, so neither opening the store nor using it may create the folder.
    EXPECT_FALSE(fs::exists(dir / "not_there"));
}

TEST(PrefStore, UnwritableLocationFallsBackToMemory) {
    // A regular file where the store's directory should be: nothing can be
    // created under it, and the file itself must be left alone.
    fs::path dir = test_dir();
    write_bytes(dir / "blocker", "not a directory");
    // A path that runs through a regular file cannot be opened or created, whatever the
    // permissions, so this works for root too.
    fs::path file = dir / "blocker" / "prefs.db";
    Warnings w;
    PrefStore store(file.string(), w.sink());
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_NE(w.lines[0].find(file.string()), std::string::npos) << w.lines[0];
    store.set_string("k", "v");
    EXPECT_EQ(store.get_string("k"), "v");
    EXPECT_EQ(read_bytes(dir / "blocker"), "not a directory");
}

TEST(PrefStore, FailedWriteWarnsWithoutReportingAWrite) {
    fs::path file = test_dir() / "prefs.db";
    Warnings w;
    PrefStore store(file.string(), w.sink());
    int writes = 0;
    store.on_write = [&](const std::string&, const std::string&) { ++writes; };
    store.set_int("before", 1);

    // Another process holds the write lock, so the store's write cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write,
    // and the store's write would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.set_int("during", 2);
    // Releases the lock before the checks, so the later write of "after" can succeed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_NE(w.lines[0].find("during"), std::string::npos) << w.lines[0];
    // The one write is "before"; the failed one must not be reported.
    EXPECT_EQ(writes, 1);
    // The failed value is dropped, not kept in memory for this run.
    EXPECT_FALSE(store.has_key("during"));
    store.set_int("after", 3);
    EXPECT_EQ(store.get_int("after"), 3);
}

}  // namespace
