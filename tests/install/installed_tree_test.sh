#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree as a desktop would use it:
# exactly the files listed in packaging/files.txt, a valid desktop entry that passes the file
# it is opened with and names an installed icon and the installed MIME type, a MIME type that
# the MIME database takes and maps *.varkel to, and both programs running from the prefix.
#   installed_tree_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build=$1
source=$2
version=$3

prefix=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$prefix" "$home"' EXIT
# The programs run with folders of their own: a Varkel the user has open (its lock in the
# runtime folder), the user's settings and the user's report file are none of this test's.
mkdir -m 0700 "$home/runtime" "$home/config" "$home/cache"
export XDG_RUNTIME_DIR=$home/runtime XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
fail() {
    echo "installed tree: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
    cat "$prefix.log" >&2
    rm -f "$prefix.log"
    fail "cmake --install failed"
}
rm -f "$prefix.log"

diff -u "$source/packaging/files.txt" <(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort) ||
    fail "installed files differ from packaging/files.txt (-expected +installed)"

entry=$prefix/share/applications/varkel.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Exec)" = "varkel %f" ] || fail "Exec is '$(key Exec)', not 'varkel %f'"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$(key Icon).svg" ] || fail "no icon named $(key Icon)"

mime=$prefix/share/mime/packages/varkel.xml
xmllint --noout "$mime" || fail "the MIME type's XML is not well formed"
type=$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$mime")
[ "$(key MimeType)" = "$type;" ] || fail "the entry's MimeType '$(key MimeType)' is not '$type;'"
[ -f "$prefix/share/icons/hicolor/scalable/mimetypes/${type/\//-}.svg" ] || fail "no icon for $type"
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
grep -qx "50:$type:\*.varkel" "$prefix/share/mime/globs2" || fail "the MIME database has no *.varkel"
grep -q 'varkel-pool' "$prefix/share/mime/magic" || fail "the MIME database has no magic for $type"

for page in varkel varkel-report; do
    gzip -t "$prefix/share/man/man1/$page.1.gz" || fail "$page.1.gz is no gzip file"
done
# Each output is held whole before it is searched: under pipefail, a reader that stops early
# (head, grep -q) can leave the writer to die of SIGPIPE, however the writer writes.
changelog=$(zcat "$prefix/share/doc/varkel/changelog.gz") || fail "the changelog is no gzip file"
grep -q "^varkel ($version) " <<<"${changelog%%$'\n'*}" ||
    fail "the changelog's first entry is not version $version"

help=$("$prefix/bin/varkel-report" --help) || fail "varkel-report --help failed"
grep -q 'varkel-report' <<<"$help" || fail "varkel-report --help"
report=$("$prefix/bin/varkel-report" --date "2026-12-21 9:05:07") ||
    fail "varkel-report from the prefix failed"
grep -q '计算结束时间' <<<"${report##*$'\n'}" || fail "varkel-report from the prefix wrote no report"
# The window, painted once on the offscreen platform, then quits.
shown=$(QT_QPA_PLATFORM=offscreen VARKEL_QUIT_AFTER_SHOW=1 "$prefix/bin/varkel" 2>/dev/null) ||
    fail "varkel from the prefix failed"
[[ $shown == shown* ]] || fail "varkel from the prefix showed no window: '$shown'"
echo "installed tree: ok"
