#!/usr/bin/env bash
# Checks a built varkel .deb: its control fields and dependencies, exactly the files of
# packaging/files.txt under /usr owned by root with plain modes, no maintainer scripts, and
# checksums for every file. Optionally runs lintian (no error or warning allowed) and
# installs the package into a throwaway root with dpkg --root, then purges it.
#   check-package.sh DEB [--lintian] [--install-root]
set -euo pipefail

deb=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
fail() {
    echo "package $deb: $*" >&2
    exit 1
}
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = varkel ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
[ "$(field Maintainer)" = "Varkel 开发组 <varkel@example.invalid>" ] || fail "Maintainer"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
# Held in a variable before it is searched: under pipefail, a grep -q that stops at its first
# match can leave dpkg-deb, which writes the field line by line, to die of SIGPIPE.
description=$(field Description) || fail "no Description"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no long description"
grep -q '六' <<<"$description" || fail "the description does not mention section 六"
depends=$(field Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends") # one package name a line
# The libraries the programs link (found by dpkg-shlibdeps), then what they load at run time.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
    libqt6svg6 qt6-qpa-plugins qt6-translations-l10n fonts-arphic-uming fonts-arphic-ukai \
    fonts-wqy-zenhei; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done

listing=$(dpkg-deb -c "$deb")
diff -u <(sed 's|^|./usr/|' "$here/files.txt") \
    <(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | LC_ALL=C sort) ||
    fail "files differ from packaging/files.txt (-expected +packaged)"
awk '$2 != "root/root" {print; bad = 1} END {exit bad}' <<<"$listing" || fail "files not root's"
awk '$1 !~ /^d/ && $1 != ($6 ~ /^\.\/usr\/bin\// ? "-rwxr-xr-x" : "-rw-r--r--") {print; bad = 1}
     END {exit bad}' <<<"$listing" || fail "file modes"

control=$(mktemp -d)
roots=("$control")
trap 'rm -rf "${roots[@]}"' EXIT
dpkg-deb -e "$deb" "$control"
# The menu, MIME and icon caches are refreshed by the triggers of the packages that own them.
[ "$(ls "$control")" = "$(printf 'control\nmd5sums')" ] || fail "control files: $(ls "$control")"
[ "$(wc -l <"$control/md5sums")" -eq "$(wc -l <"$here/files.txt")" ] || fail "md5sums incomplete"

for option in "$@"; do
    case $option in
    --lintian)
        lintian --fail-on error,warning "$deb" || fail "lintian"
        ;;
    --install-root)
        root=$(mktemp -d)
        roots+=("$root")
        mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
        touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
        # The throwaway root has none of the dependencies.
        said=$(dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" 2>&1) ||
            fail "dpkg --root -i: $said"
        [ "$(dpkg-query --root="$root" -W -f='${Status}' varkel)" = "install ok installed" ] ||
            fail "not installed in the throwaway root"
        while read -r file; do
            [ -f "$root/usr/$file" ] || fail "$file missing after dpkg -i"
        done <"$here/files.txt"
        dpkg --root="$root" --force-script-chrootless --purge varkel >/dev/null ||
            fail "dpkg --root --purge"
        if [ -d "$root/usr" ]; then
            left=$(find "$root/usr" -type f)
            [ -z "$left" ] || fail "files left after purge: $left"
        fi
        ;;
    *)
        fail "unknown option $option"
        ;;
    esac
done
echo "package $deb: ok"
