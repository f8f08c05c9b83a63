// The store as a phone's app goes into the background, where it may be
// killed without a word: the file is closed with everything in it (no log
// left to replay), and the next read or write opens it again. A store kept in
// memory keeps what it holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;

// What another program finds in the file: the int at `key`, -1 for none.
int read_from_file(const fs::path& db, const std::string& key) {
    sqlite3* s = nullptr;
    int value = -1;
    if (sqlite3_open_v2(db.c_str(), &s, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(s, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(s);
    return value;
}

TEST(StoreBackground, ClosedWithEverythingInTheFileAndOpenedAgainByTheNextUse) {
    const fs::path dir = fs::path(::testing::TempDir()) / "tornado_store_background";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path db = dir / "prefs.db";
    std::string warned;
    PrefStore store(db.string(), [&](const std::string& w) { warned += w; });
    store.set_int("Level1", 3);
    ASSERT_TRUE(fs::exists(db.string() + "-wal")) << "the write sits in the log while open";

    store.close_for_background();
    EXPECT_TRUE(store.closed_for_background());
    EXPECT_FALSE(fs::exists(db.string() + "-wal")) << "the log was folded in and removed";
    EXPECT_EQ(read_from_file(db, "Level1"), 3);

    // The next read opens it again; so does a write, which lands in the file.
    EXPECT_EQ(store.get_int("Level1"), 3);
    EXPECT_FALSE(store.closed_for_background());
    store.close_for_background();
    store.set_int("Level2", 1);
    EXPECT_FALSE(store.closed_for_background());
    store.close_for_background();
    EXPECT_EQ(read_from_file(db, "Level2"), 1);
    store.reopen();
    EXPECT_FALSE(store.closed_for_background());
    EXPECT_EQ(store.get_int("Level2"), 1);
    EXPECT_EQ(warned, "");
}

TEST(StoreBackground, AStoreInMemoryKeepsWhatItHolds) {
    PrefStore store(":memory:");
    store.set_string("Name", "风");
    store.close_for_background();
    EXPECT_FALSE(store.closed_for_background());
    EXPECT_EQ(store.get_string("Name"), "风");
}

}  // namespace
