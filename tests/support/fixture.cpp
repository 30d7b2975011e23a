/*
 * Sets up a fresh installation root for each store test and opens the store on it. TempRoot first
 * shuts down any open store, then points the store at its temporary directory and copies the
 * installation source into install/. With a company it also points the tarn alias at the DEMO/2026
 * directory before opening the store and attaching tarn. openRootInChild opens an existing root
 * from a child process.
 */
#include "support/fixture.h"

#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace test_support {
namespace {
// Directories are created as they are met. A failed copy is not reported, and QFile::copy does not
// overwrite a file that already exists.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        if (QFileInfo(src).isDir())
            QDir().mkpath(dst);
        else
            QFile::copy(src, dst);
    }
}
}  // namespace

TempRoot::TempRoot(bool company) {
    // Closes whatever an earlier test left open before the root changes.
    store::Db::shutdown();
    store::Paths::setRoot(dir_.path());
    copyTree(QStringLiteral(ROGAL_INSTALL_SOURCE), store::Paths::install());
    // The alias is changed before the store opens, so the attach below finds the company
    // directory.
    if (company) store::ModyfikujSciezkeAliasu(store::Alias::Tarn, companyDir());
    store::Db::open(true);
    if (company) store::Db::attach(store::Alias::Tarn, true);
}

// The store shuts down in the destructor's body, which runs before dir_ is destroyed, so no
// database is held open while the temporary directory is removed.
TempRoot::~TempRoot() { store::Db::shutdown(); }

QString TempRoot::companyDir() const { return store::Paths::companyYearDir(u"DEMO"_s, 2026); }

// Copies nothing and changes no alias; it expects a root already prepared by a TempRoot in the
// parent.
void openRootInChild(const QString& root) {
    store::Paths::setRoot(root);
    store::Db::open(false);
    store::Db::attach(store::Alias::Tarn, false);
}

}  // namespace test_support
