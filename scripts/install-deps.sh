#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need.
# Idempotent: asks apt only for what is missing, as root or through sudo.
set -euo pipefail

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
    unrtf poppler-utils xvfb xauth
    # Qt's own texts in Chinese, for its dialogs and message boxes
    qt6-translations-l10n
    # the saved book in a real word processor: LibreOffice converts it, Poppler reads the result
    libreoffice-writer-nogui libpoppler-cpp-dev
    # make fuzz: clang, the libFuzzer and sanitizer runtimes, and llvm-symbolizer for its traces
    clang libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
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
