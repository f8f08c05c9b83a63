# The two commands a newcomer needs: `make play` and `make test`.
.PHONY: play test deps build-dev build-release bench lint fuzz clean format pak test-arm64

deps:
	./scripts/install-deps.sh

build-release: deps
	cmake --preset release
	cmake --build --preset release

build-dev: deps
	cmake --preset dev
	cmake --build --preset dev

play: build-release
	./build/release/tornado play

test: build-dev
	ctest --test-dir build/dev --output-on-failure -j $$(nproc)

bench: build-release
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

lint: build-release
	./build/release/tornado lint

# The content packed into one file, as a phone carries it: `tornado play
# --content build/game.pak` (and sim, lint) read it as they read the folder.
pak: build-release
	./build/release/tornado pak build/game.pak

# The engine, the game's logic and the headless tests cross-built for arm64
# and run under qemu (not part of `make test`: it adds a second architecture
# to the machine's packages).
test-arm64: deps
	./scripts/test-arm64.sh

# The content loader under libFuzzer (clang, its own preset; not part of `make test`), seeded from
# the shipped content and the malformed corpus, bounded by FUZZ_SECONDS (and FUZZ_JOBS workers).
# New inputs collect in build/fuzz/corpus, crashes in build/fuzz/artifacts.
FUZZ_SECONDS ?= 120
# 2 or more: each worker logs to build/fuzz/fuzz-N.log.
FUZZ_JOBS ?= 2
# Longest input; smaller runs faster (level files are cut to it).
FUZZ_MAX_LEN ?= 65536
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	mkdir -p build/fuzz/corpus build/fuzz/artifacts
	rm -f build/fuzz/fuzz-*.log
	cd build/fuzz && ./fuzz/content_loader_fuzz corpus ../../content ../../tests/content/malformed \
	  -dict=../../fuzz/content.dict -max_len=$(FUZZ_MAX_LEN) -timeout=10 -rss_limit_mb=2048 \
	  -max_total_time=$(FUZZ_SECONDS) -jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS) -artifact_prefix=artifacts/ \
	  -print_final_stats=1 2>&1 | tail -n 12
	@cd build/fuzz && grep -h "^#.*DONE" fuzz-*.log 2>/dev/null | awk '{n += substr($$1, 2)} END {print "fuzz: " n+0 " inputs tried"}'; \
	  ls artifacts | grep -q . && { echo "fuzz: findings in build/fuzz/artifacts:"; ls artifacts; exit 1; } || echo "fuzz: no crashes"

# Rewrites every C++ file as .clang-format says; `make test` checks it.
format:
	find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -exec clang-format -i {} +

clean:
	rm -rf build
