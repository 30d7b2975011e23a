#!/usr/bin/env bash
# Builds Rogal and starts rogalnia on a demo installation root inside the checkout (demo-root/).
# On a fresh root (no company registered yet) it first lays down the demo bakery DEMO of the
# current year with its recent past (the last ten working days up to yesterday, not before
# 1 January), so the first start logs in (F8, the administrator) to registers and reports with data.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
ROOT="$PWD/demo-root"
mkdir -p "$ROOT"
rm -rf "$ROOT/install" && cp -r build/install "$ROOT/install"
mkdir -p "$ROOT/bin" && cp -rf build/install/bin/. "$ROOT/bin/"
companies="$("$ROOT/bin/rogaldb" --root "$ROOT" tables | awk '$1 == "firmy" { n = $2 } END { print n + 0 }')"
if [ "$companies" -eq 0 ]; then
  echo "Pierwsze uruchomienie: zakładam piekarnię demonstracyjną DEMO z ostatnimi dziesięcioma dniami pracy..."
  if ! "$ROOT/bin/rogaldb" --root "$ROOT" demo DEMO --seed 1 --size medium --days 10 \
         --until "$(date -d yesterday +%F)"; then
    echo "Uwaga: nie wszystkie dokumenty dni demonstracyjnych powstały (szczegóły powyżej)." >&2
  fi
fi
exec "$ROOT/bin/rogalnia" --root "$ROOT" "$@"
