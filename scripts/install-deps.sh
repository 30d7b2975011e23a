#!/usr/bin/env bash
# Installs the Debian packages Rogal needs to build, run and test.
# Works as root or as a user with sudo; does nothing when everything is present.
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6sql6-sqlite
      libqt6sql6-odbc unixodbc-dev libsqliteodbc libzip-dev libxlsxwriter-dev libsodium-dev
      libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev sqlite3 fonts-dejavu-core
      xvfb xauth)
PKGS+=(libxml2-dev libxml2-utils libqrencode-dev zbar-tools)  # e-invoice XML validation, its QR code and the test that decodes it
PKGS+=(python3-openpyxl)  # reading the written .xlsx files back in the tests
PKGS+=(poppler-utils)  # pdftotext and pdftoppm: the food labels' PDF read back and looked at in the tests
PKGS+=(libssl-dev libcpp-httplib-dev openssl)  # the e-invoice system client's cryptography; the tests' stand-in of that system
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
