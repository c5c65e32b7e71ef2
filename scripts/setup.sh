#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing; changes nothing else.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed 's/\s.*//' | grep -v '^$')

# A package can be installed for several architectures (Steam puts in the i386 Mesa drivers): one
# line each, and only the machine's own architecture (or "all") counts.
native=$(dpkg --print-architecture 2>/dev/null || true)
missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Architecture} ${Status}\n' "$p" 2>/dev/null || true)
  grep -qxE "($native|all) install ok installed" <<<"$status" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null && { [[ -t 0 ]] || sudo -n true 2>/dev/null; }; then
  if [[ -t 0 ]]; then sudo=(sudo); else sudo=(sudo -n); fi
else
  echo "setup: cannot install packages (not root, and no sudo that works here); please install: ${missing[*]}" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}" >&2
# sudo resets the environment, so the frontend goes through env.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
if ! "${apt[@]}" update -q >&2 || ! "${apt[@]}" install -y -q "${missing[@]}" >&2; then
  echo "setup: installing failed; please install: ${missing[*]}" >&2
  exit 1
fi
