#!/usr/bin/env bash
# Builds the browser page with Debian's emscripten: build-web/page, a folder to copy anywhere.
#
#   scripts/build-web.sh [BUILD_DIR]      (make web; BUILD_DIR defaults to build-web)
#
# 1. BUILD_DIR/host: a native build of the tools that make sources when the program is built
#    (the GBK tables from the C library's converter, ...), which a cross build cannot run.
# 2. BUILD_DIR/emscripten.config: emscripten's settings, with its cache of system libraries in
#    BUILD_DIR/emcache. Debian's own cache is read-only; the libraries are built there on first
#    use, once per build folder.
# 3. BUILD_DIR/wasm: the same sources built with emscripten, which makes BUILD_DIR/page.
#
# JOBS sets the parallel jobs of every step, emscripten's library builds included (default 6).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)
jobs=${JOBS:-6}

cmake -S "$root" -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVARKEL_BENCH=OFF -DVARKEL_APP=OFF
cmake --build "$out/host" --target varkel-host-tools -j "$jobs"

emscripten_root=$(dirname "$(readlink -f "$(command -v emcc)")")
node=$(command -v node)
# Debian's settings, with the cache moved here. Debian puts emscripten's JavaScript modules
# (acorn) where its own Node.js looks; another Node.js is told where they are.
config=$out/emscripten.config
cat >"$config.new" <<EOF
exec(open('$emscripten_root/.emscripten').read())
CACHE = '$out/emcache'
FROZEN_CACHE = False
NODE_JS = ['/usr/bin/env', 'NODE_PATH=/usr/share/nodejs', '$node']
EOF
if cmp -s "$config.new" "$config"; then rm "$config.new"; else mv "$config.new" "$config"; fi
export EM_CONFIG=$config EMCC_CORES=$jobs

# Every compile and link of the build gets the settings too, also when it is run by hand
# (cmake --build BUILD_DIR/wasm).
launcher="env;EM_CONFIG=$config;EMCC_CORES=$jobs"
emcmake cmake -S "$root" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVARKEL_BENCH=OFF -DVARKEL_APP=OFF -DVARKEL_HOST_TOOLS="$out/host/varkel-host-tools.cmake" \
    -DVARKEL_PAGE_DIR="$out/page" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$launcher"
cmake --build "$out/wasm" -j "$jobs"
