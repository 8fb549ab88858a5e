# Front door. `make test` on a fresh Debian machine installs, builds and runs every test.
BUILD     ?= build
ASAN      ?= build-asan
JOBS      ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
ARGS      ?=

.PHONY: all deps configure build run test bench sanitize clean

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

clean:
	rm -rf $(BUILD) $(ASAN)
