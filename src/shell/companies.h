#pragma once
// Company databases: one directory per company and accounting year under the database root.
#include <QString>
#include <functional>

namespace shell {

// Progress of a file copy: (position, last position).
using Progress = std::function<void(int value, int maximum)>;

// An empty text when the short name makes a safe directory name; else the message to show.
QString sprawdzSkrot(const QString& skrot);

// Creates the company directory and the year directory; when the year directory did not exist,
// every file of the installation source is copied into it. Returns false when the year
// directory already existed (nothing copied).
bool WgrajNowaFirme(const QString& skrot, int rok, const Progress& progress = {});

}  // namespace shell
