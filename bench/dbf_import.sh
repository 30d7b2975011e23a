#!/usr/bin/env bash
# Import of a stock-ledger-shaped dBase table (200,000 rows, 13 columns of C, N and D), three
# ways side by side in one run:
#   (a) our import (dbf_import_bench: the dBase reader and one prepared INSERT in one
#       transaction) into a fresh database, the table of the same 13 columns;
#   (b) GDAL's ogr2ogr -f SQLite converting the same .dbf;
#   (c) the sqlite3 shell's .import of the same rows from CSV inside one transaction (the
#       floor: only the inserts).
# Each is run RUNS times as a whole process; the best wall time counts (CPU time beside it).
# Targets: (a) at least twice as fast as (b), and at most 1.5 times (c). Exit status 1 when
# a target is missed.
#
#   bench/dbf_import.sh [BUILD_DIR]      (default: build/ beside bench/; ROWS, RUNS override)
#
# ogr2ogr (gdal-bin) and sqlite3 are installed when missing; neither is a dependency of the
# program.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-${BUILD:-$here/../build}}
exe=$build/bench/dbf_import_bench
rows=${ROWS:-200000}
runs=${RUNS:-5}

if [ ! -x "$exe" ]; then
  echo "brak $exe - zbuduj: ninja -C $build bench/dbf_import_bench" >&2
  exit 2
fi
missing=()
command -v ogr2ogr >/dev/null || missing+=(gdal-bin)
command -v sqlite3 >/dev/null || missing+=(sqlite3)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$exe" generate "$rows" "$work/historia.dbf" "$work/historia.csv"

cat > "$work/import.sql" <<EOF
CREATE TABLE historia (id INTEGER, typ TEXT, indeks TEXT, tkod TEXT, nazwa TEXT, stanprzed REAL,
  ilosc REAL, stanpo REAL, nrdok TEXT, partia TEXT, stanpartii REAL, data TEXT, fifo INTEGER);
BEGIN;
.import --csv $work/historia.csv historia
COMMIT;
EOF

# measure NAME COMMAND...: best wall time and the CPU time of that run, as "wall cpu".
measure() {
  local best="" line
  for _ in $(seq "$runs"); do
    rm -rf "$work/root" "$work/ogr.sqlite" "$work/csv.sqlite"
    line=$( { TIMEFORMAT='%R %U %S'; time "$@" >/dev/null 2>"$work/err"; } 2>&1 ) || {
      echo "błąd: $*" >&2
      cat "$work/err" >&2
      exit 2
    }
    best=$(echo "$line" | awk -v best="$best" '{ w = $1; c = $2 + $3 }
      END { if (best == "") { print w, c } else { split(best, b, " "); if (w < b[1]) print w, c; else print best } }')
  done
  echo "$best"
}

count() { sqlite3 "$1" "SELECT COUNT(*) FROM $2"; }

ours=$(measure "$exe" import "$work/root" "$work/historia.dbf" bare)
ogr=$(measure ogr2ogr -f SQLite "$work/ogr.sqlite" "$work/historia.dbf")
n_ogr=$(count "$work/ogr.sqlite" historia)
csv=$(measure sqlite3 "$work/csv.sqlite" ".read $work/import.sql")
n_csv=$(count "$work/csv.sqlite" historia)
cat_line=""
if cat_t=$(measure "$exe" import "$work/root" "$work/historia.dbf" catalogue 2>/dev/null); then cat_line=$cat_t; fi

[ "$n_ogr" = "$rows" ] || { echo "ogr2ogr dał $n_ogr wierszy" >&2; exit 2; }
[ "$n_csv" = "$rows" ] || { echo "sqlite3 .import dał $n_csv wierszy" >&2; exit 2; }

awk -v rows="$rows" -v runs="$runs" -v ours="$ours" -v ogr="$ogr" -v csv="$csv" -v cat="$cat_line" '
function row(name, t,   p) { split(t, p, " "); printf "%-48s %8.3f %8.3f %10d\n", name, p[1], p[2], rows / p[1] }
BEGIN {
  printf "Import of %d ledger rows, best wall time of %d runs\n", rows, runs
  printf "%-48s %8s %8s %10s\n", "", "wall s", "cpu s", "rows/s"
  row("(a) rogal import (dBase -> SQLite)", ours)
  row("(b) ogr2ogr -f SQLite", ogr)
  row("(c) sqlite3 .import of the CSV (floor)", csv)
  if (cat != "") row("    rogal import into historia with its indexes", cat)
  split(ours, a, " "); split(ogr, b, " "); split(csv, c, " ")
  r1 = b[1] / a[1]; r2 = a[1] / c[1]
  ok1 = r1 >= 2 ? "ok" : "MISSED"; ok2 = r2 <= 1.5 ? "ok" : "MISSED"
  printf "ogr2ogr / rogal  = %.2f (target >= 2)    %s\n", r1, ok1
  printf "rogal / .import  = %.2f (target <= 1.5)  %s\n", r2, ok2
  exit (ok1 == "ok" && ok2 == "ok") ? 0 : 1
}'
