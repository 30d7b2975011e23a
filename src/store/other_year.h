#pragma once
// The company database of another accounting year of the open company, attached under its own
// alias ("rok2023") for the lifetime of an OtherYear object, read-only unless asked otherwise.
// Used for a correction of an earlier year's invoice: its lines and header are read from there,
// and its `jestdok` is written there after the correction's own save has committed.
//
// Queries name the tables through alias(): `SELECT ... FROM <alias>.dok_fakt`. The alias is a
// fixed word made of the year, never user text.
#include <QString>

namespace store {

class OtherYear {
public:
    // The company's (skrot) database of `year` (drive:\tarn\baza\<skrot>\<year>). Attached at once
    // when it exists; exists() is false otherwise and nothing is attached.
    OtherYear(const QString& skrot, int year, bool writable = false);
    ~OtherYear();
    OtherYear(const OtherYear&) = delete;
    OtherYear& operator=(const OtherYear&) = delete;

    bool exists() const { return attached_; }
    int year() const { return year_; }
    // The schema name to qualify tables with.
    QString alias() const { return alias_; }
    // The database file of that year, whether or not it exists.
    QString path() const { return path_; }

    // Whether the company has a database for that year.
    static bool databaseExists(const QString& skrot, int year);

private:
    int year_ = 0;
    QString alias_;
    QString path_;
    bool attached_ = false;
};

// Another registered company's database of a year (its directory drive:\tarn\baza\<skrot>\<year>),
// attached read-only under the alias "podmiot" for the lifetime of the object; the production
// order's imports read that company's documents through it.
class OtherCompany {
public:
    explicit OtherCompany(const QString& yearDir);
    ~OtherCompany();
    OtherCompany(const OtherCompany&) = delete;
    OtherCompany& operator=(const OtherCompany&) = delete;
    bool exists() const { return attached_; }
    static QString alias() { return QStringLiteral("podmiot"); }

private:
    bool attached_ = false;
};

}  // namespace store
