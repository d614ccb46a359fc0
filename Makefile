# The two set-up commands: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: build
	./build/bin/varkel-report

# Tests run under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DVARKEL_SANITIZE=ON
	cmake --build build-san -j $(JOBS)
	cd build-san && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	./build/bin/varkel-bench

clean:
	rm -rf build build-san
