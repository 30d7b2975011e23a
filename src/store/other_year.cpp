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

}  // namespace

bool OtherYear::databaseExists(const QString& skrot, int year) {
    return year > 0 && QFileInfo::exists(fileOf(skrot, year));
}

OtherYear::OtherYear(const QString& skrot, int year, bool writable)
    : year_(year), alias_(u"rok"_s + QString::number(year)), path_(fileOf(skrot, year)) {
    if (!databaseExists(skrot, year)) return;
    // Read-only through a URI file name; the engine refuses any write to it.
    const QString target = writable ? path_ : u"file:"_s + QUrl::toPercentEncoding(path_, "/") + u"?mode=ro"_s;
    QSqlQuery q(Db::database());
    const QString sql = u"ATTACH DATABASE :plik AS "_s + alias_;
    q.prepare(sql);
    q.bindValue(u":plik"_s, target);
    if (!q.exec()) raise(q, sql);
    attached_ = true;
}

OtherYear::~OtherYear() {
    if (!attached_) return;
    QSqlQuery q(Db::database());
    q.exec(u"DETACH DATABASE "_s + alias_);
}

}  // namespace store
