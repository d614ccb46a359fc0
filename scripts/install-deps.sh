#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need.
# Idempotent: asks apt only for what is missing, as root or through sudo.
#
#   install-deps.sh [web] [browser-tests]
#
# web: what make web needs beyond the programs (Debian's emscripten). browser-tests: what the
# page's tests need (Debian's chromium, and the npm packages of tests/web from its lock file,
# installed for the user who runs this, never as root through sudo).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    cmake make g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-svg-dev qt6-qpa-plugins
    # the input files (.varkel, JSON)
    nlohmann-json3-dev
    # exact rationals, for the tests that work section 六's lines through as a reader would
    libgmp-dev
    # installing and the package: checking the desktop entry and MIME type, gzip for the manual
    # pages, CPack's dependency search (dpkg-shlibdeps, file) and lintian
    desktop-file-utils libxml2-utils shared-mime-info gzip dpkg-dev file lintian
    # the moment diagrams: stb (a PNG encoder that builds anywhere from the same source, and the
    # rasteriser that makes their glyphs from AR PL UMing when the program is built)
    libstb-dev
    fonts-arphic-uming fonts-arphic-ukai fonts-wqy-zenhei
    # the face the sketch's Latin labels are drawn in when the program is built (upright and
    # italic), whatever else fontconfig would give for the face the sketch names
    fonts-dejavu-core fonts-dejavu-extra
    unrtf poppler-utils xvfb xauth
    # Qt's own texts in Chinese, for its dialogs and message boxes
    qt6-translations-l10n
    # the saved book in a real word processor: LibreOffice converts it, Poppler reads the result
    libreoffice-writer-nogui libpoppler-cpp-dev
    # make fuzz: clang, the libFuzzer and sanitizer runtimes, and llvm-symbolizer for its traces
    clang libclang-rt-14-dev llvm-14
)
browser_tests=false
for group in "$@"; do
    case $group in
    web) packages+=(emscripten) ;;
    browser-tests)
        packages+=(emscripten chromium)
        browser_tests=true
        ;;
    *)
        echo "install-deps: unknown group $group (web, browser-tests)" >&2
        exit 64
        ;;
    esac
done
# Node.js with npm: the machine's own when it has one, else Debian's.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    packages+=(nodejs npm)
fi

# The browser tests' npm packages, exactly as the lock file says; again only when it changed.
# No package runs a script of its own, and none downloads a browser: the tests drive Debian's.
install_npm_packages() {
    $browser_tests || return 0
    local dir=$root/tests/web stamp
    stamp=$(sha256sum "$dir/package-lock.json" | cut -d' ' -f1)
    if [ "$(cat "$dir/node_modules/.lock-sha256" 2>/dev/null)" = "$stamp" ]; then
        return 0
    fi
    echo "install-deps: installing the npm packages of tests/web"
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    echo "$stamp" >"$dir/node_modules/.lock-sha256"
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    install_npm_packages
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_npm_packages
