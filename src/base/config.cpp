/*
 * Reads and writes the program's configuration: the configuration row of tarn.konfig, the
 * installation settings in konfig.ustawienia, one switch in konfig.ini, and the printer schemes
 * and letter-conversion tables. Rows travel as Record objects: recordFrom builds them from query
 * results, and saveRecord inserts or updates them by the id_w row key. loadConfigEdit gathers
 * everything the configuration form edits. ZapiszKonfiguracje writes the form's data back in one
 * transaction, then writes the ini file, may then change the stock control of all products, and
 * finally copies the row's choices into the run state. WczytajKonfiguracje is the start-up path:
 * it stores the operator's name and then applies the stored row.
 */
#include "base/config.h"

#include "base/run_state.h"
#include "base/system_of_work.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QDir>
#include <QSettings>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

using namespace Qt::StringLiterals;

namespace base {

using namespace store;
namespace {

// Looks up the declared table, whose column list saveRecord checks every written column against.
const Table& declared(Alias a, const char* name) { return declaredTable(a, QString::fromLatin1(name)); }

QString quoted(const QString& id) { return QLatin1Char('"') + id + QLatin1Char('"'); }

// id_w goes into rowKey and never into the values, so saving a record that was read back never
// writes id_w as a column.
Record recordFrom(const QSqlQuery& q) {
    Record r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        if (name == QLatin1String("id_w"))
            r.rowKey = q.value(i).toLongLong();
        else
            r.set(name, q.value(i));
    }
    return r;
}

// The order text is pasted into the SQL as given, so a caller can pass several columns, such as
// "id, id_w".
std::vector<Record> readAll(const Table& t, const QString& order = u"id_w"_s) {
    std::vector<Record> out;
    QSqlQuery q = exec(u"SELECT * FROM %1.%2 ORDER BY %3"_s
                           .arg(aliasName(t.alias), quoted(t.name), order));
    while (q.next()) out.push_back(recordFrom(q));
    return out;
}

// Inserts a new record or updates its row by row key, writing the columns the record holds
// (restricted to `only` when it is not empty). Every column must be declared for the table.
qint64 saveRecord(const Table& t, const Record& r, const QStringList& only = {}) {
    QStringList cols;
    QVariantMap params;
    for (auto it = r.values().cbegin(); it != r.values().cend(); ++it) {
        if (!only.isEmpty() && !only.contains(it.key(), Qt::CaseInsensitive)) continue;
        const Column* c = t.column(it.key());
        if (!c) throw DbError(u"Tabela %1 nie ma kolumny %2"_s.arg(t.qualified(), it.key()));
        // Parameters are numbered by position among the columns actually written, so :pN here
        // matches the marks and SET pairs built below. With values a and b and only = {b}, b
        // becomes :p0.
        const QString p = u":p%1"_s.arg(cols.size());
        // The declared spelling of the column goes into the SQL, not the record's key, which is
        // matched case-insensitively against `only`.
        cols << c->name;
        params.insert(p, it.value());
    }
    const QString table = aliasName(t.alias) + QLatin1Char('.') + quoted(t.name);
    if (r.isNew()) {
        QStringList names, marks;
        for (int i = 0; i < cols.size(); ++i) {
            names << quoted(cols.at(i));
            marks << u":p%1"_s.arg(i);
        }
        // A new record with nothing to write still gets a row, filled with the column defaults.
        const QString sql = names.isEmpty()
                                ? u"INSERT INTO %1 DEFAULT VALUES"_s.arg(table)
                                : u"INSERT INTO %1 (%2) VALUES (%3)"_s
                                      .arg(table, names.join(u", "_s), marks.join(u", "_s));
        QSqlQuery q = exec(sql, params);
        // The new row key comes from the driver's last insert id.
        return q.lastInsertId().toLongLong();
    }
    // An existing record with no column left to write runs no statement.
    if (cols.isEmpty()) return r.rowKey;
    QStringList sets;
    for (int i = 0; i < cols.size(); ++i) sets << u"%1 = :p%2"_s.arg(quoted(cols.at(i))).arg(i);
    params.insert(u":rid"_s, r.rowKey);
    exec(u"UPDATE %1 SET %2 WHERE id_w = :rid"_s.arg(table, sets.join(u", "_s)), params);
    return r.rowKey;
}

// Columns of the configuration row that the configuration form does not edit: the version, the
// done-flags of the upgrades, the order printout's codes and the copying option of delivery notes.
const QStringList& notEditedByForm() {
    // These names are matched case-sensitively against the declared column names when
    // ZapiszKonfiguracje builds its editable list.
    static const QStringList l{u"v_bazy"_s, u"sprnrsep"_s, u"sepfa"_s,
                               u"aktdz"_s,  u"aktkontrah"_s, u"up285"_s,
                               u"nk1"_s,    u"nk2"_s,      u"nk3"_s,
                               u"nk4"_s,    u"nk5"_s,      u"nk6"_s,
                               u"ddzwrot"_s};
    return l;
}

// A null or blank value becomes null. A comma is accepted as the decimal sign: "7,5" gives 7.5,
// which rounds to 8, and "-2.5" gives -3. Text that is not a number throws.
QVariant roundedWhole(const QVariant& v) {
    if (v.isNull() || v.toString().trimmed().isEmpty()) return {};
    bool ok = false;
    const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok) throw DbError(u"Niepoprawna liczba: %1"_s.arg(v.toString()));
    return QVariant::fromValue<qlonglong>(std::llround(d));  // halves away from zero
}

}  // namespace

// ---- configuration row ------------------------------------------------------------------

bool hasKonfig() { return scalar(u"SELECT COUNT(*) FROM tarn.konfig"_s).toInt() > 0; }

// Only the first row by id_w is read, the same row ZapiszOsobe writes. An empty table gives an
// empty Konfig.
Konfig readKonfig() {
    Konfig k;
    QSqlQuery q = exec(u"SELECT * FROM tarn.konfig ORDER BY id_w LIMIT 1"_s);
    if (q.next()) static_cast<Record&>(k) = recordFrom(q);
    return k;
}

// Sets the first row of a new database, with the version taken from the run state. The six shift
// columns kz1..kz6 get 3, 1, 1, 1, 1, 1.
Konfig defaultKonfig() {
    Konfig k;
    const auto set = [&k](const char* c, const QVariant& v) { k.set(QString::fromLatin1(c), v); };
    set("v_bazy", run().wersja);
    set("reklama", u"Dziękujemy i zapraszamy ponownie"_s);
    for (const char* c : {"ceny", "ddpl", "pozminfa", "opak", "cenyp", "trasy", "przerwa", "tylkoplik", "okopia", "logo",
                          "czydekret"})
        set(c, 0);
    for (const char* c : {"sort_fa", "autokor", "zwrotyfa", "sortekran", "cenydd", "ddokres", "kodowanie", "czyskrot",
                          "wydruk_txt", "podglad", "wysuwdd", "pkwiudd", "zeradd", "skrotdd", "rozldd", "dowody",
                          "wysuwfa"})
        set(c, 1);
    set("szukaj", u"K"_s);
    set("system", u"D"_s);
    set("indeks_tow", 3);
    const int shifts[] = {3, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) k.set(u"kz%1"_s.arg(i + 1), shifts[i]);
    set("offset", 30);
    set("stdokres", 7);
    set("stany", u"NIE"_s);
    set("konwersja", 3);
    set("vvat", 0);
    return k;
}

// Supplies the form's starting values when no row exists. Unlike defaultKonfig, all six shifts are
// 1, offset is 90 and konwersja is 0.
Konfig newFormKonfig() {
    Konfig k;
    for (int i = 1; i <= 6; ++i) k.set(u"kz%1"_s.arg(i), 1);
    k.set(u"offset"_s, 90);
    k.set(u"stdokres"_s, 7);
    k.set(u"konwersja"_s, 0);
    k.set(u"vvat"_s, 0);
    k.set(u"indeks_tow"_s, 3);
    return k;
}

qint64 saveKonfig(const Konfig& k) { return saveRecord(declared(Alias::Tarn, "konfig"), k); }

void ZapiszOsobe(const QString& fullName) {
    // Only the row with the lowest id_w changes. With no row, nothing is written.
    exec(u"UPDATE tarn.konfig SET osoba = :osoba "
                        "WHERE id_w = (SELECT MIN(id_w) FROM tarn.konfig)"_s,
         {{u":osoba"_s, fullName}});
}

// ---- installation-wide settings ----------------------------------------------------------

InstallationSettings defaultInstallationSettings() {
    InstallationSettings s;
    s.archiwum = Paths::archiwum();
    return s;
}

InstallationSettings loadInstallationSettings() {
    // Only the first row is read. With no row, the defaults are returned, and the archive path
    // comes from Paths. f8nazwa is stored as an integer, and any non-zero value means on.
    QSqlQuery q = exec(u"SELECT archiwum, edytor, f8nazwa FROM konfig.ustawienia ORDER BY id_w LIMIT 1"_s);
    if (!q.next()) return defaultInstallationSettings();
    InstallationSettings s;
    s.archiwum = q.value(0).toString();
    s.edytor = q.value(1).toString();
    s.f8nazwa = q.value(2).toInt() != 0;
    return s;
}

void saveInstallationSettings(const InstallationSettings& s) {
    // Deleting and inserting in one transaction leaves exactly one row. The archive path is stored
    // with cleanPath applied.
    Transaction tx;
    exec(u"DELETE FROM konfig.ustawienia"_s);
    exec(u"INSERT INTO konfig.ustawienia (archiwum, edytor, f8nazwa) VALUES (:a, :e, :f)"_s,
         {{u":a"_s, QDir::cleanPath(s.archiwum)},
          {u":e"_s, s.edytor},
          {u":f"_s, s.f8nazwa ? 1 : 0}});
    tx.commit();
}

// ---- konfig.ini --------------------------------------------------------------------------

QString konfigIniPath() { return Paths::iniFile(u"konfig.ini"_s); }

bool readDdDrukZam() {
    QSettings s(konfigIniPath(), QSettings::IniFormat);
    // A missing key counts as "1", so the option is on unless the file says otherwise. Any value
    // other than "1", after trimming, means off.
    return s.value(u"KONFIG/DD_DRUK_ZAM"_s, u"1"_s).toString().trimmed() == QLatin1String("1");
}

void writeDdDrukZam(bool on) {
    // The bin directory is created first. sync flushes the file, and a failed write is reported as
    // DbError.
    QDir().mkpath(Paths::bin());
    QSettings s(konfigIniPath(), QSettings::IniFormat);
    s.setValue(u"KONFIG/DD_DRUK_ZAM"_s, on ? u"1"_s : u"0"_s);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw DbError(u"Nie można zapisać pliku %1"_s.arg(QDir::toNativeSeparators(konfigIniPath())));
}

// ---- printer schemes and letter conversion tables ---------------------------------------

std::vector<Record> readPrinterSchemes() { return readAll(declared(Alias::Tarn, "konfigprn")); }

// Three schemes are saved in one transaction. The codes lambda numbers the columns from 1 after
// the group letter, so HP's 'n' group fills n1..n6 with 27, 40, 115, 49, 48, 72. EKRAN sets only
// its name.
void insertDefaultPrinterSchemes() {
    const Table& t = declared(Alias::Tarn, "konfigprn");
    const auto codes = [](Record& r, char group, std::initializer_list<int> values) {
        int i = 1;
        for (int v : values) r.set(u"%1%2"_s.arg(QLatin1Char(group)).arg(i++), v);
    };
    Record oki;
    oki.set(u"lpt"_s, u"LPT1"_s);
    oki.set(u"nazwa"_s, u"IGŁOWA - OKI"_s);
    oki.set(u"wypelnij"_s, 0);
    codes(oki, 'n', {18});
    codes(oki, 'p', {14});
    codes(oki, 'w', {15});
    Record hp;
    hp.set(u"lpt"_s, u"LPT2"_s);
    hp.set(u"nazwa"_s, u"LASEROWA - HP"_s);
    hp.set(u"wypelnij"_s, 23);
    codes(hp, 'n', {27, 40, 115, 49, 48, 72});
    codes(hp, 'p', {27, 40, 115, 54, 72});
    codes(hp, 'w', {27, 40, 115, 50, 48, 72});
    Record ekran;
    ekran.set(u"nazwa"_s, u"EKRAN"_s);
    Transaction tx;
    for (const Record* r : {&oki, &hp, &ekran}) saveRecord(t, *r);
    tx.commit();
}

std::vector<Record> readPolishSchemes() { return readAll(declared(Alias::Tarn, "polish"), u"id, id_w"_s); }
std::vector<Record> readPolishCodes() { return readAll(declared(Alias::Tarn, "polishcode")); }

QStringList separatorsFa() {
    QStringList out;
    // Lists the distinct separators, without nulls and sorted.
    QSqlQuery q = exec(u"SELECT DISTINCT separator FROM tarn.numery_fa WHERE separator IS NOT NULL ORDER BY separator"_s);
    while (q.next()) out << q.value(0).toString();
    return out;
}

// ---- run state ---------------------------------------------------------------------------

void applyToRunState(const Konfig& k) {
    RunState& r = run();
    // An empty search mode means K. An unknown value leaves the run state's previous choice in
    // place.
    const QString s = k.szukaj().trimmed();
    if (s == QLatin1String("N"))
        r.szukaj = QLatin1Char('N');
    else if (s == QLatin1String("I"))
        r.szukaj = QLatin1Char('I');
    else if (s.isEmpty() || s == QLatin1String("K"))
        r.szukaj = QLatin1Char('K');
    // An unknown work system likewise leaves the previous one in place; applyWorkSystem then runs
    // with whatever value is set.
    const QString sys = k.system().trimmed();
    if (sys == QLatin1String("T"))
        r.system = SystemPracy::Tydzien;
    else if (sys == QLatin1String("W"))
        r.system = SystemPracy::Weekend;
    else if (sys == QLatin1String("D"))
        r.system = SystemPracy::Dzien;
    r.operatorName = k.osoba();
    r.czyfraza = k.czyfraza();
    r.vvat = k.vvat();
    applyWorkSystem(r);
}

bool WczytajKonfiguracje(const QString& userFullName) {
    // With no configuration row, nothing is written and the run state stays as it is. Otherwise
    // the operator's name is saved first, so the row read back carries it into the run state.
    if (!hasKonfig()) return false;
    ZapiszOsobe(userFullName);
    applyToRunState(readKonfig());
    return true;
}

// ---- the configuration form's data -------------------------------------------------------

ConfigEdit loadConfigEdit() {
    ConfigEdit e;
    e.konfig = hasKonfig() ? readKonfig() : newFormKonfig();
    e.printers = readPrinterSchemes();
    e.polishSchemes = readPolishSchemes();
    e.polishCodes = readPolishCodes();
    e.settings = loadInstallationSettings();
    e.ddDrukZam = readDdDrukZam();
    e.separators = separatorsFa();
    // The stany value as loaded is kept so that saving can tell whether the user changed it.
    e.rememberedStany = e.konfig.stany();
    return e;
}

QString stockControlQuestionTitle() { return u"AKTUALIZACJA !!!"_s; }
QString stockControlQuestionText() {
    return u"Czy zaktualizować informację dotyczącej kontroli stanów \n\rw bazie "
                          "wyrobów/surowców/półproduktów dla wszystkich pozycji ?"_s;
}

void ZapiszKonfiguracje(ConfigEdit& e, const std::function<bool(const QString&, const QString&)>& ask) {
    const Table& konfig = declared(Alias::Tarn, "konfig");
    const Table& prn = declared(Alias::Tarn, "konfigprn");
    const Table& codes = declared(Alias::Tarn, "polishcode");

    Konfig k = e.konfig;
    // offset and stdokres are rounded to whole numbers before anything is written, so a bad number
    // throws with the database untouched.
    for (const char* c : {"offset", "stdokres"}) {
        const QString col = QString::fromLatin1(c);
        if (k.has(col)) k.set(col, roundedWhole(k.value(col)));
    }
    // Only declared columns outside notEditedByForm are written, so the version and upgrade flags
    // keep their stored values. A record value outside this list is skipped rather than rejected.
    QStringList editable;
    for (const Column& c : konfig.columns)
        if (!notEditedByForm().contains(c.name)) editable << c.name;

    // The save works on copies, so if any save throws, e keeps its old row keys. New records get
    // their insert keys, and a second save updates those rows instead of inserting again.
    std::vector<Record> printers = e.printers;
    std::vector<Record> polishCodes = e.polishCodes;
    {
        Transaction tx;
        k.rowKey = saveRecord(konfig, k, editable);
        for (Record& r : printers) r.rowKey = saveRecord(prn, r);
        for (Record& r : polishCodes) r.rowKey = saveRecord(codes, r);
        saveInstallationSettings(e.settings);
        tx.commit();
    }
    e.konfig = k;
    e.printers = std::move(printers);
    e.polishCodes = std::move(polishCodes);
    // The ini switch is written after the commit, so a failure here leaves the database already
    // saved.
    writeDdDrukZam(e.ddDrukZam);

    const QString stany = k.stany().trimmed();
    // The trimmed values are compared. The question is asked only on a change and only when a
    // callback is given. The remembered value is updated even when the answer is no, so the same
    // change is not asked about again.
    if (stany != e.rememberedStany.trimmed()) {
        if (ask && ask(stockControlQuestionTitle(), stockControlQuestionText())) setStockControlOfAllProducts(stany);
        e.rememberedStany = stany;
    }
    // The run state is updated last, from the row as saved.
    applyToRunState(k);
}

QString shiftCaption(int shift) {
    // Shifts 1 to 3 have captions; any other number gives empty text.
    switch (shift) {
    case 1: return u"Poranna"_s;
    case 2: return u"Popołudniowa"_s;
    case 3: return u"Nocna"_s;
    default: return {};
    }
}

}  // namespace base
