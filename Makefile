# The two commands a newcomer needs: `make play` and `make test`.
.PHONY: play test deps build-dev build-release bench lint clean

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

clean:
	rm -rf build
