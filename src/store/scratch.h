#pragma once
// The scratch database (alias tarntmp) of this running program.
//
// The scratch tables are the work space of one form or one operation, so every running program
// gets a database file of its own under the scratch directory: "stanowiska/<host>-<user>-<n>.sqlite",
// held by a lock file for as long as the program runs. Two workstations (or two programs of one
// user) never see, fill or empty each other's rows. The private file is made afresh from the shared
// scratch database of the directory (the copy renewed from the installation source, where the
// installer also keeps the route template), or blank from the catalogue when there is none.
// A slot left by a program that was killed is taken over by the next program that starts.
#include <QString>

namespace store {

// The file attached as tarntmp for this program: takes a free slot and makes its database on the
// first call (or after releasePrivateScratch, or when the alias directory changed).
QString privateScratchFile();
// The shared scratch database of the alias directory (what OdtworzKatalogTmp renews).
QString sharedScratchFile();
// Makes the private database anew from the shared one (the slot is kept).
void renewPrivateScratch();
// Gives the slot up: the private database and its lock file are deleted.
void releasePrivateScratch();

}  // namespace store
