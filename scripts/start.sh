#!/usr/bin/env bash
# Builds Rogal and starts rogalnia on a demo installation root inside the checkout (demo-root/).
# On a fresh root (no company registered yet) it first lays down the demo bakery DEMO of the
# current year, so the first start logs in (F8, the administrator) to real-looking lists.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
ROOT="$PWD/demo-root"
mkdir -p "$ROOT"
rm -rf "$ROOT/install" && cp -r build/install "$ROOT/install"
mkdir -p "$ROOT/bin" && cp -rf build/install/bin/. "$ROOT/bin/"
companies="$("$ROOT/bin/rogaldb" --root "$ROOT" tables | awk '$1 == "firmy" { n = $2 } END { print n + 0 }')"
if [ "$companies" -eq 0 ]; then
  echo "Pierwsze uruchomienie: zakładam piekarnię demonstracyjną DEMO..."
  "$ROOT/bin/rogaldb" --root "$ROOT" demo DEMO --seed 1 --size medium
fi
exec "$ROOT/bin/rogalnia" --root "$ROOT" "$@"
