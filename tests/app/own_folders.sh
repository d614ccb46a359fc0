#!/bin/sh
# Runs a test in runtime, configuration and cache folders of its own, removed afterwards: a
# Varkel the user has open (its lock in the runtime folder), the user's settings, Qt's dialogs'
# own settings and the user's report file are none of the test's.
#   own_folders.sh PROGRAM [ARGUMENT ...]
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 0700 "$home/runtime" "$home/config" "$home/cache"
export XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
"$@"
