# The two set-up commands: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench fuzz clean

deps:
	./scripts/install-deps.sh

# The program alone: neither GoogleTest nor Google Benchmark is needed to build it.
build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVARKEL_BENCH=OFF
	cmake --build build -j $(JOBS)

# Without a display (and no Qt platform chosen) the windows cannot open: the default report goes
# to the terminal instead.
run: build
	@if [ "$$(uname -s)" = Linux ] && [ -z "$$QT_QPA_PLATFORM$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		echo "没有图形显示，默认输入的计算书如下："; \
		./build/bin/varkel-report; \
	else \
		./build/bin/varkel; \
	fi

# Tests run under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DVARKEL_SANITIZE=ON
	cmake --build build-san -j $(JOBS)
	cd build-san && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVARKEL_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	./build-bench/bin/varkel-bench
	./build-bench/bin/varkel-startup-bench

# The libFuzzer target for FUZZ_SECONDS, from the seeds in fuzz/corpus; the inputs it adds stay
# in build-fuzz/corpus. A crash, a hang or a broken property fails the target and leaves the
# input in build-fuzz (crash-*, timeout-*, leak-*).
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DVARKEL_FUZZ=ON -DBUILD_TESTING=OFF -DVARKEL_BENCH=OFF -DVARKEL_APP=OFF
	cmake --build build-fuzz --target varkel-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	./build-fuzz/bin/varkel-fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=512 -timeout=10 \
		-dict=fuzz/fields.dict -artifact_prefix=build-fuzz/ -print_final_stats=1 \
		build-fuzz/corpus fuzz/corpus

clean:
	rm -rf build build-san build-fuzz
