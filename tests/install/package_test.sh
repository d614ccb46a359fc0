#!/usr/bin/env bash
# Makes the Debian package from this build in a temporary folder and checks it as make package
# does, without lintian (a test build is neither stripped of its sanitizers nor hardened):
# control fields, dependencies, files, and (as root, which dpkg needs) an install into a
# throwaway root.
#   package_test.sh CPACK BUILD_DIR SOURCE_DIR
set -euo pipefail

cpack=$1
build=$2
source=$3

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    exit 1
}
options=()
if [ "$(id -u)" -eq 0 ]; then
    options+=(--install-root)
else
    echo "package test: not root, so no dpkg install into a throwaway root"
fi
"$source/packaging/check-package.sh" "$out"/varkel_*.deb "${options[@]}"
