#pragma once
// The installation source directory: wersja.txt, the blank company database, app_tz/ with the
// blank company register, temp/ with the pristine scratch database, bin/ for the programs.
#include <QString>

namespace store {

void makeInstallSource(const QString& dir, const QString& version);

}  // namespace store
