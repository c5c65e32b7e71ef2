#!/usr/bin/env bash
# scripts/setup.sh against a fake dpkg on a PATH without sudo, as a user who is not root: what it
# counts as installed, and the one line it prints when it cannot install.
set -euo pipefail
setup=$(cd "$(dirname "$0")/.." && pwd)/scripts/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/scripts" "$work/db"
cp "$setup" "$work/scripts/setup.sh"
for tool in bash grep sed dirname; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
cat >"$work/bin/id" <<'FAKE'
#!/bin/bash
echo 1000
FAKE
cat >"$work/bin/dpkg" <<'FAKE'
#!/bin/bash
[[ "$1" == --print-architecture ]] && echo amd64
FAKE
# One line "ARCH STATUS" per installed instance in db/<package>, printed through the -f format.
cat >"$work/bin/dpkg-query" <<FAKE
#!/bin/bash
format=\${2#-f=}
[[ -f "$work/db/\$3" ]] || { echo "dpkg-query: no packages found matching \$3" >&2; exit 1; }
while read -r arch status; do
  line=\${format//'\${Architecture}'/\$arch}
  printf '%b' "\${line//'\${Status}'/\$status}"
done <"$work/db/\$3"
FAKE
chmod +x "$work/bin/"*
printf '# wanted\nmesa-drivers\nsdl-dev\nfonts\n' >"$work/scripts/packages.txt"
installed="install ok installed"

failures=0
expect() { # name, wanted status, wanted output (a regular expression over all of it)
  local out status=0
  out=$(PATH="$work/bin" "$work/bin/bash" "$work/scripts/setup.sh" 2>&1) || status=$?
  if [[ "$status" != "$2" ]] || ! [[ "$out" =~ $3 ]]; then
    echo "FAIL $1: status $status, output: $out"
    failures=$((failures + 1))
  else
    echo "ok $1"
  fi
}

printf 'amd64 %s\ni386 %s\n' "$installed" "$installed" >"$work/db/mesa-drivers"
printf 'amd64 %s\n' "$installed" >"$work/db/sdl-dev"
printf 'all %s\n' "$installed" >"$work/db/fonts"
expect "installed for two architectures counts as installed" 0 '^$'

printf 'i386 %s\n' "$installed" >"$work/db/sdl-dev"
expect "installed only for another architecture is missing" 1 '^setup: [^'$'\n'']*please install: sdl-dev$'

rm "$work/db/sdl-dev"
printf 'all deinstall ok config-files\n' >"$work/db/fonts"
expect "not root and no sudo: one line naming only what is missing" 1 '^setup: [^'$'\n'']*please install: sdl-dev fonts$'

exit $((failures > 0))
