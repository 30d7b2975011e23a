/*
 * Attaches another year's or another company's database to the shared connection under a schema
 * alias for an object's lifetime and detaches it in the destructor. Both classes use the attach
 * and detach helpers here; a missing file leaves the object unattached, and exists() then reports
 * false.
 */
#include "store/other_year.h"

#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace store {

namespace {

QString fileOf(const QString& skrot, int year) {
    return databaseFileIn(Alias::Tarn, Paths::companyYearDir(skrot, year));
}

void attach(const QString& path, const QString& alias, bool writable) {
    // Read-only through a URI file name; the engine refuses any write to it.
    const QString target = writable ? path : u"file:"_s + QUrl::toPercentEncoding(path, "/") + u"?mode=ro"_s;
    QSqlQuery q(Db::database());
    // ATTACH cannot bind a schema name, so the alias is spliced into the text; only the file name
    // is bound.
    const QString sql = u"ATTACH DATABASE :plik AS "_s + alias;
    q.prepare(sql);
    q.bindValue(u":plik"_s, target);
    if (!q.exec()) raise(q, sql);
}

void detach(const QString& alias) {
    QSqlQuery q(Db::database());
    q.exec(u"DETACH DATABASE "_s + alias);
}

}  // namespace

bool OtherYear::databaseExists(const QString& skrot, int year) {
    return year > 0 && QFileInfo::exists(fileOf(skrot, year));
}

OtherYear::OtherYear(const QString& skrot, int year, bool writable)
    : year_(year), alias_(u"rok"_s + QString::number(year)), path_(fileOf(skrot, year)) {
    // Without the file nothing is attached, and the destructor then detaches nothing.
    if (!databaseExists(skrot, year)) return;
    attach(path_, alias_, writable);
    attached_ = true;
}

OtherYear::~OtherYear() {
    if (attached_) detach(alias_);
}

OtherCompany::OtherCompany(const QString& yearDir) {
    const QString path = databaseFileIn(Alias::Tarn, yearDir);
    if (yearDir.isEmpty() || !QFileInfo::exists(path)) return;
    attach(path, alias(), false);
    attached_ = true;
}

OtherCompany::~OtherCompany() {
    if (attached_) detach(alias());
}

}  // namespace store
