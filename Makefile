# The two set-up commands: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps build run web test bench fuzz install package clean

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

# The browser page, build-web/page: a folder to open from a file or put on any web server.
web:
	./scripts/install-deps.sh web
	JOBS=$(JOBS) ./scripts/build-web.sh build-web

# Tests run under AddressSanitizer and UndefinedBehaviorSanitizer; the page's tests run it in
# Debian's chromium.
test:
	./scripts/install-deps.sh web browser-tests
	JOBS=$(JOBS) ./scripts/build-web.sh build-web
	cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DVARKEL_SANITIZE=ON \
		-DVARKEL_WEB_PAGE=$(CURDIR)/build-web/page
	cmake --build build-san -j $(JOBS)
	cd build-san && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	./scripts/install-deps.sh web browser-tests
	JOBS=$(JOBS) ./scripts/build-web.sh build-web
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVARKEL_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	./build-bench/bin/varkel-bench
	./build-bench/bin/varkel-batch-bench
	./build-bench/bin/varkel-startup-bench
	VARKEL_PAGE=$(CURDIR)/build-web/page node bench/web/page_bench.mjs

# The libFuzzer targets, each for FUZZ_SECONDS: whole runs from the seeds in fuzz/corpus, the
# batch table reader from those in fuzz/corpus-csv, and the input file reader from those in
# fuzz/input-corpus; the inputs they add stay in build-fuzz. A crash, a hang or a broken property
# fails the target and leaves the input in build-fuzz (crash-*, timeout-*, leak-*).
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DVARKEL_FUZZ=ON -DBUILD_TESTING=OFF -DVARKEL_BENCH=OFF -DVARKEL_APP=OFF
	cmake --build build-fuzz --target varkel-fuzz varkel-fuzz-csv varkel-input-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus build-fuzz/corpus-csv build-fuzz/input-corpus
	./build-fuzz/bin/varkel-fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=512 -timeout=10 \
		-dict=fuzz/fields.dict -artifact_prefix=build-fuzz/ -print_final_stats=1 \
		build-fuzz/corpus fuzz/corpus
	./build-fuzz/bin/varkel-fuzz-csv -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
		-dict=fuzz/csv.dict -artifact_prefix=build-fuzz/csv- -print_final_stats=1 \
		build-fuzz/corpus-csv fuzz/corpus-csv
	./build-fuzz/bin/varkel-input-fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
		-dict=fuzz/input.dict -artifact_prefix=build-fuzz/input- -print_final_stats=1 \
		build-fuzz/input-corpus fuzz/input-corpus

# The program as make build makes it, installed under PREFIX (DESTDIR is honoured too).
PREFIX ?= /usr/local
install: build
	cmake --install build --prefix $(PREFIX)

# The Debian package build-package/varkel_VERSION_ARCH.deb, built with Debian's own compiler
# and linker flags with every hardening feature, then checked: control fields, dependencies, files,
# lintian, and a dpkg install into a throwaway root.
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package: deps
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
		-DVARKEL_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build build-package -j $(JOBS)
	rm -f build-package/varkel_*.deb
	cd build-package && cpack
	./packaging/check-package.sh build-package/varkel_*.deb --lintian --install-root

clean:
	rm -rf build build-san build-fuzz build-package build-web
