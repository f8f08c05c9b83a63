// The preference store survives being killed mid-write: a child process
// writes through the game's store, telling the parent over a pipe after each
// write returns; the parent kills it with SIGKILL at a seeded random point
// (some acknowledgements in, plus a short seeded pause so the kill lands
// inside a later write or checkpoint), then reopens the store and finds every
// acknowledged write, with SQLite's integrity check "ok".
//
// TORNADO_STORE_KILLS and TORNADO_STORE_SEED change the number of kills (60)
// and the seed (17); scripts/store-crash.sh runs 200.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// What write `i` of round `round` stores; the kind of value turns with i.
struct Write {
    std::string key;
    int kind = 0;  // 0 int, 1 float, 2 string
    std::int32_t i = 0;
    float f = 0;
    std::string s;
};

Write write_of(int round, int i) {
    Write w;
    w.key = "r" + std::to_string(round) + ".k" + std::to_string(i);
    w.kind = i % 3;
    w.i = round * 100000 + i;
    w.f = static_cast<float>(round) + static_cast<float>(i) / 64.0f;
    w.s = "龙卷风 " + std::to_string(round) + "/" + std::to_string(i) +
          std::string(static_cast<std::size_t>(i % 7) * 40, 'x');
    return w;
}

void store(PrefStore& p, const Write& w) {
    if (w.kind == 0)
        p.set_int(w.key, w.i);
    else if (w.kind == 1)
        p.set_float(w.key, w.f);
    else
        p.set_string(w.key, w.s);
}

bool holds(const PrefStore& p, const Write& w) {
    if (w.kind == 0) return p.get_int(w.key) == w.i;
    if (w.kind == 1) return p.get_float(w.key) == w.f;
    return p.get_string(w.key) == w.s;
}

std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        result.clear();
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** v, char**) {
                *static_cast<std::string*>(out) += v[0] ? v[0] : "";
                return 0;
            },
            &result, nullptr);
    }
    sqlite3_close(db);
    return result;
}

TEST(StoreCrash, EveryAcknowledgedWriteSurvivesSigkill) {
    const int kills = env_int("TORNADO_STORE_KILLS", 60);
    std::mt19937 rng(static_cast<std::uint32_t>(env_int("TORNADO_STORE_SEED", 17)));
    fs::path dir =
        fs::path(testing::TempDir()) / ("tornado_store_crash_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";

    std::map<int, int> acked_per_round;  // writes 0..n-1 of each round were acknowledged
    std::size_t acknowledged = 0;
    for (int round = 0; round < kills; ++round) {
        const int ack_target = static_cast<int>(rng() % 60);
        const int pause_us = static_cast<int>(rng() % 800);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            PrefStore p(file.string(), [](const std::string&) {});
            for (int i = 0;; ++i) {
                store(p, write_of(round, i));
                p.set_int("progress", round * 100000 + i);
                char ack = 'w';
                if (write(fds[1], &ack, 1) != 1) _exit(3);
            }
        }
        close(fds[1]);
        int acks = 0;
        char c = 0;
        while (acks < ack_target && read(fds[0], &c, 1) == 1) ++acks;
        usleep(static_cast<useconds_t>(pause_us));
        kill(pid, SIGKILL);
        // Acknowledgements already sent before the kill count too.
        while (read(fds[0], &c, 1) == 1) ++acks;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << " status " << status;
        acked_per_round[round] = acks;
        acknowledged += static_cast<std::size_t>(acks);

        std::vector<std::string> warnings;
        PrefStore p(file.string(), [&](const std::string& w) { warnings.push_back(w); });
        ASSERT_TRUE(warnings.empty()) << "round " << round << ": " << warnings.front();
        for (const auto& [r, n] : acked_per_round)
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(holds(p, write_of(r, i)))
                    << "round " << round << ": lost " << write_of(r, i).key;
        if (acks > 0) {
            EXPECT_GE(p.get_int("progress"), round * 100000 + acks - 1) << "round " << round;
        }
        ASSERT_EQ(integrity(file), "ok") << "round " << round;
    }
    std::printf("store crash: %d kills, %zu acknowledged writes, none lost\n", kills, acknowledged);
    fs::remove_all(dir);
}

}  // namespace
