#pragma once
// A checked copy of an attached database worked on apart from the program's connection (the new
// year's database made at year closing): the copy is written with VACUUM INTO, opened by a
// connection of its own under the alias's name - so the usual schema-qualified SQL reads it and
// nothing done to it can touch the databases the program has attached - and checked with
// PRAGMA integrity_check.
#include "store/aliases.h"

#include <QString>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace store {

class DatabaseCopy {
public:
    // Copies the attached database of the alias into file (which must not exist) and checks the
    // copy; a damaged copy throws DbError with `damaged` followed by the check's findings.
    DatabaseCopy(Alias a, const QString& file, const QString& damaged);
    ~DatabaseCopy();
    DatabaseCopy(const DatabaseCopy&) = delete;
    DatabaseCopy& operator=(const DatabaseCopy&) = delete;

    // Runs the statements, each with its named parameters, in one write transaction on the copy;
    // a failure rolls every one of them back and throws DbError. The commit puts the copy on the
    // disk (synchronous=FULL), the pages VACUUM INTO wrote among them.
    using Statement = std::pair<QString, QVariantMap>;
    void write(const std::vector<Statement>& statements);

private:
    QStringList exec(const QString& sql, const QVariantMap& params = {});
    const QString name_ = QStringLiteral("rogal_kopia_bazy");
};

}  // namespace store
