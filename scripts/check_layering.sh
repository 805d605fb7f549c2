#!/usr/bin/env bash
# Nothing above host/ includes SDL or POSIX headers or calls the C runtime's
# platform functions directly: everything goes through host::.
set -u
cd "$(dirname "$0")/.."
product="engine game town quest battle audio video setup launcher"
dirs=""
for d in $product tools; do [ -d "$d" ] && dirs="$dirs $d"; done
[ -n "$dirs" ] || exit 0
status=0

headers='^\s*#\s*include\s*[<"](SDL|SDL2/|unistd\.h|sys/|dirent\.h|fcntl\.h|pthread\.h|signal\.h|termios\.h|dlfcn\.h|strings\.h)'
if hits=$(grep -rnP --include='*.cpp' --include='*.h' "$headers" $dirs); then
  echo "platform headers above host/:"; echo "$hits"; status=1
fi

calls='(?<![\w:.>])(rand|srand|time|getenv|fopen|exit|system|signal|_exit|abort)\s*\(|std::(rand|srand|time|getenv|fopen|exit|system|signal)\b'
pdirs=""
for d in $product; do [ -d "$d" ] && pdirs="$pdirs $d"; done
if [ -n "$pdirs" ] && hits=$(grep -rnP --include='*.cpp' --include='*.h' "$calls" $pdirs | grep -vP '^\S+:\d+:\s*//'); then
  echo "runtime calls that must go through host:: :"; echo "$hits"; status=1
fi
exit $status
