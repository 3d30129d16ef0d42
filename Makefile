# Thin wrapper over the CMake presets. `make run` and `make test` install what
# is missing first (see scripts/install-deps).
.PHONY: run test test-deps bench fuzz format format-check deps install clean

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

run: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	mkdir -p run
	cd run && ../build/release/difmix/difmix eqns > eqns.new && mv eqns.new eqns
	cd run && ../build/release/difmix/difmix

test-deps:
	@scripts/install-deps --tests

test: test-deps
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	JOBS=$(JOBS) scripts/run-clang-tidy build/test
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$${FUZZ_SECONDS:-5}

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	scripts/run-bench build/release/benchmarks

# The programs, manual pages, guide, examples and equations document under PREFIX.
PREFIX ?= /usr/local
install: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cmake --install build/release --prefix "$(PREFIX)"

FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzz build/fuzz/fuzzers $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs -r clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run -Werror

clean:
	rm -rf build
