#!/usr/bin/env bash
# Builds Rogal and starts rogalnia on a demo installation root inside the checkout (demo-root/).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
ROOT="$PWD/demo-root"
mkdir -p "$ROOT"
rm -rf "$ROOT/install" && cp -r build/install "$ROOT/install"
mkdir -p "$ROOT/bin" && cp -f build/install/bin/* "$ROOT/bin/"
exec "$ROOT/bin/rogalnia" --root "$ROOT" "$@"
