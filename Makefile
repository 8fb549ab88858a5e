# Front door. `make test` on a fresh Debian machine installs, builds and runs every test.
BUILD     ?= build
ASAN      ?= build-asan
JOBS      ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
FUZZ      ?= build-fuzz
FUZZ_SECONDS ?= 60
ARGS      ?=

.PHONY: all deps configure build run test bench sanitize fuzz clean

all: build

deps:
	@bash scripts/deps.sh

$(BUILD)/CMakeCache.txt:
	@$(MAKE) --no-print-directory deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: $(BUILD)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/arkisles $(ARGS)

test: build
	cd $(BUILD) && SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$(CURDIR)/$(BUILD)/test-data ctest --output-on-failure -j $(JOBS)

bench: build
	@set -e; for b in $(BUILD)/bench/bench_*; do echo "== $$b"; SDL_AUDIODRIVER=dummy $$b; done

sanitize: deps
	cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DARK_SANITIZE=ON -DARK_BUILD_BENCH=OFF
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$(CURDIR)/$(ASAN)/test-data ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

# Each libFuzzer target runs FUZZ_SECONDS on a copy of its seed corpus (new finds stay in
# $(FUZZ)/corpus/<target>; crashes are written to $(FUZZ)/artifacts/).
fuzz: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DARK_FUZZ=ON -DARK_BUILD_TESTS=OFF -DARK_BUILD_BENCH=OFF -DARK_BUILD_TOOLS=OFF
	cmake --build $(FUZZ) -j $(JOBS)
	@set -e; mkdir -p $(FUZZ)/artifacts; for f in $(FUZZ)/fuzz/fuzz_*; do \
		t=$${f##*/fuzz_}; mkdir -p $(FUZZ)/corpus/$$t; cp -n fuzz/corpus/$$t/* $(FUZZ)/corpus/$$t/ 2>/dev/null || true; \
		echo "== $$t ($(FUZZ_SECONDS) s)"; \
		SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$(CURDIR)/$(FUZZ)/data $$f -max_total_time=$(FUZZ_SECONDS) \
			-artifact_prefix=$(CURDIR)/$(FUZZ)/artifacts/$$t- $(FUZZ)/corpus/$$t; done

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
