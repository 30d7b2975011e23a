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

namespace base {

using namespace store;
namespace {

const Table& declared(Alias a, const char* name) { return declaredTable(a, QString::fromLatin1(name)); }

QString quoted(const QString& id) { return QLatin1Char('"') + id + QLatin1Char('"'); }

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

std::vector<Record> readAll(const Table& t, const QString& order = QStringLiteral("id_w")) {
    std::vector<Record> out;
    QSqlQuery q = exec(QStringLiteral("SELECT * FROM %1.%2 ORDER BY %3")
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
        if (!c) throw DbError(QStringLiteral("Tabela %1 nie ma kolumny %2").arg(t.qualified(), it.key()));
        const QString p = QStringLiteral(":p%1").arg(cols.size());
        cols << c->name;
        params.insert(p, it.value());
    }
    const QString table = aliasName(t.alias) + QLatin1Char('.') + quoted(t.name);
    if (r.isNew()) {
        QStringList names, marks;
        for (int i = 0; i < cols.size(); ++i) {
            names << quoted(cols.at(i));
            marks << QStringLiteral(":p%1").arg(i);
        }
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        QSqlQuery q = exec(sql, params);
        return q.lastInsertId().toLongLong();
    }
    if (cols.isEmpty()) return r.rowKey;
    QStringList sets;
    for (int i = 0; i < cols.size(); ++i) sets << QStringLiteral("%1 = :p%2").arg(quoted(cols.at(i))).arg(i);
    params.insert(QStringLiteral(":rid"), r.rowKey);
    exec(QStringLiteral("UPDATE %1 SET %2 WHERE id_w = :rid").arg(table, sets.join(QStringLiteral(", "))), params);
    return r.rowKey;
}

// Columns of the configuration row that the configuration form does not edit: the version, the
// done-flags of the upgrades, the order printout's codes and the copying option of delivery notes.
const QStringList& notEditedByForm() {
    static const QStringList l{QStringLiteral("v_bazy"), QStringLiteral("sprnrsep"), QStringLiteral("sepfa"),
                               QStringLiteral("aktdz"),  QStringLiteral("aktkontrah"), QStringLiteral("up285"),
                               QStringLiteral("nk1"),    QStringLiteral("nk2"),      QStringLiteral("nk3"),
                               QStringLiteral("nk4"),    QStringLiteral("nk5"),      QStringLiteral("nk6"),
                               QStringLiteral("ddzwrot")};
    return l;
}

QVariant roundedWhole(const QVariant& v) {
    if (v.isNull() || v.toString().trimmed().isEmpty()) return {};
    bool ok = false;
    const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok) throw DbError(QStringLiteral("Niepoprawna liczba: %1").arg(v.toString()));
    return QVariant::fromValue<qlonglong>(std::llround(d));  // halves away from zero
}

}  // namespace

// ---- configuration row ------------------------------------------------------------------

bool hasKonfig() { return scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.konfig")).toInt() > 0; }

Konfig readKonfig() {
    Konfig k;
    QSqlQuery q = exec(QStringLiteral("SELECT * FROM tarn.konfig ORDER BY id_w LIMIT 1"));
    if (q.next()) static_cast<Record&>(k) = recordFrom(q);
    return k;
}

Konfig defaultKonfig() {
    Konfig k;
    const auto set = [&k](const char* c, const QVariant& v) { k.set(QString::fromLatin1(c), v); };
    set("v_bazy", run().wersja);
    set("reklama", QStringLiteral("Dziękujemy i zapraszamy ponownie"));
    for (const char* c : {"ceny", "ddpl", "pozminfa", "opak", "cenyp", "trasy", "przerwa", "tylkoplik", "okopia", "logo",
                          "czydekret"})
        set(c, 0);
    for (const char* c : {"sort_fa", "autokor", "zwrotyfa", "sortekran", "cenydd", "ddokres", "kodowanie", "czyskrot",
                          "wydruk_txt", "podglad", "wysuwdd", "pkwiudd", "zeradd", "skrotdd", "rozldd", "dowody",
                          "wysuwfa"})
        set(c, 1);
    set("szukaj", QStringLiteral("K"));
    set("system", QStringLiteral("D"));
    set("indeks_tow", 3);
    const int shifts[] = {3, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) k.set(QStringLiteral("kz%1").arg(i + 1), shifts[i]);
    set("offset", 30);
    set("stdokres", 7);
    set("stany", QStringLiteral("NIE"));
    set("konwersja", 3);
    set("vvat", 0);
    return k;
}

Konfig newFormKonfig() {
    Konfig k;
    for (int i = 1; i <= 6; ++i) k.set(QStringLiteral("kz%1").arg(i), 1);
    k.set(QStringLiteral("offset"), 90);
    k.set(QStringLiteral("stdokres"), 7);
    k.set(QStringLiteral("konwersja"), 0);
    k.set(QStringLiteral("vvat"), 0);
    k.set(QStringLiteral("indeks_tow"), 3);
    return k;
}

qint64 saveKonfig(const Konfig& k) { return saveRecord(declared(Alias::Tarn, "konfig"), k); }

void ZapiszOsobe(const QString& fullName) {
    exec(QStringLiteral("UPDATE tarn.konfig SET osoba = :osoba "
                        "WHERE id_w = (SELECT MIN(id_w) FROM tarn.konfig)"),
         {{QStringLiteral(":osoba"), fullName}});
}

// ---- installation-wide settings ----------------------------------------------------------

InstallationSettings defaultInstallationSettings() {
    InstallationSettings s;
    s.archiwum = Paths::archiwum();
    return s;
}

InstallationSettings loadInstallationSettings() {
    QSqlQuery q = exec(QStringLiteral("SELECT archiwum, edytor, f8nazwa FROM konfig.ustawienia ORDER BY id_w LIMIT 1"));
    if (!q.next()) return defaultInstallationSettings();
    InstallationSettings s;
    s.archiwum = q.value(0).toString();
    s.edytor = q.value(1).toString();
    s.f8nazwa = q.value(2).toInt() != 0;
    return s;
}

void saveInstallationSettings(const InstallationSettings& s) {
    Transaction tx;
    exec(QStringLiteral("DELETE FROM konfig.ustawienia"));
    exec(QStringLiteral("INSERT INTO konfig.ustawienia (archiwum, edytor, f8nazwa) VALUES (:a, :e, :f)"),
         {{QStringLiteral(":a"), QDir::cleanPath(s.archiwum)},
          {QStringLiteral(":e"), s.edytor},
          {QStringLiteral(":f"), s.f8nazwa ? 1 : 0}});
    tx.commit();
}

// ---- konfig.ini --------------------------------------------------------------------------

QString konfigIniPath() { return Paths::iniFile(QStringLiteral("konfig.ini")); }

bool readDdDrukZam() {
    QSettings s(konfigIniPath(), QSettings::IniFormat);
    return s.value(QStringLiteral("KONFIG/DD_DRUK_ZAM"), QStringLiteral("1")).toString().trimmed() == QLatin1String("1");
}

void writeDdDrukZam(bool on) {
    QDir().mkpath(Paths::bin());
    QSettings s(konfigIniPath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("KONFIG/DD_DRUK_ZAM"), on ? QStringLiteral("1") : QStringLiteral("0"));
    s.sync();
    if (s.status() != QSettings::NoError)
        throw DbError(QStringLiteral("Nie można zapisać pliku %1").arg(QDir::toNativeSeparators(konfigIniPath())));
}

// ---- printer schemes and letter conversion tables ---------------------------------------

std::vector<Record> readPrinterSchemes() { return readAll(declared(Alias::Tarn, "konfigprn")); }

void insertDefaultPrinterSchemes() {
    const Table& t = declared(Alias::Tarn, "konfigprn");
    const auto codes = [](Record& r, char group, std::initializer_list<int> values) {
        int i = 1;
        for (int v : values) r.set(QStringLiteral("%1%2").arg(QLatin1Char(group)).arg(i++), v);
    };
    Record oki;
    oki.set(QStringLiteral("lpt"), QStringLiteral("LPT1"));
    oki.set(QStringLiteral("nazwa"), QStringLiteral("IGŁOWA - OKI"));
    oki.set(QStringLiteral("wypelnij"), 0);
    codes(oki, 'n', {18});
    codes(oki, 'p', {14});
    codes(oki, 'w', {15});
    Record hp;
    hp.set(QStringLiteral("lpt"), QStringLiteral("LPT2"));
    hp.set(QStringLiteral("nazwa"), QStringLiteral("LASEROWA - HP"));
    hp.set(QStringLiteral("wypelnij"), 23);
    codes(hp, 'n', {27, 40, 115, 49, 48, 72});
    codes(hp, 'p', {27, 40, 115, 54, 72});
    codes(hp, 'w', {27, 40, 115, 50, 48, 72});
    Record ekran;
    ekran.set(QStringLiteral("nazwa"), QStringLiteral("EKRAN"));
    Transaction tx;
    for (const Record* r : {&oki, &hp, &ekran}) saveRecord(t, *r);
    tx.commit();
}

std::vector<Record> readPolishSchemes() { return readAll(declared(Alias::Tarn, "polish"), QStringLiteral("id, id_w")); }
std::vector<Record> readPolishCodes() { return readAll(declared(Alias::Tarn, "polishcode")); }

QStringList separatorsFa() {
    QStringList out;
    QSqlQuery q = exec(QStringLiteral(
        "SELECT DISTINCT separator FROM tarn.numery_fa WHERE separator IS NOT NULL ORDER BY separator"));
    while (q.next()) out << q.value(0).toString();
    return out;
}

// ---- run state ---------------------------------------------------------------------------

void applyToRunState(const Konfig& k) {
    RunState& r = run();
    const QString s = k.szukaj().trimmed();
    if (s == QLatin1String("N"))
        r.szukaj = QLatin1Char('N');
    else if (s == QLatin1String("I"))
        r.szukaj = QLatin1Char('I');
    else if (s.isEmpty() || s == QLatin1String("K"))
        r.szukaj = QLatin1Char('K');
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
    e.rememberedStany = e.konfig.stany();
    return e;
}

QString stockControlQuestionTitle() { return QStringLiteral("AKTUALIZACJA !!!"); }
QString stockControlQuestionText() {
    return QStringLiteral("Czy zaktualizować informację dotyczącej kontroli stanów \n\rw bazie "
                          "wyrobów/surowców/półproduktów dla wszystkich pozycji ?");
}

void ZapiszKonfiguracje(ConfigEdit& e, const std::function<bool(const QString&, const QString&)>& ask) {
    const Table& konfig = declared(Alias::Tarn, "konfig");
    const Table& prn = declared(Alias::Tarn, "konfigprn");
    const Table& codes = declared(Alias::Tarn, "polishcode");

    Konfig k = e.konfig;
    for (const char* c : {"offset", "stdokres"}) {
        const QString col = QString::fromLatin1(c);
        if (k.has(col)) k.set(col, roundedWhole(k.value(col)));
    }
    QStringList editable;
    for (const Column& c : konfig.columns)
        if (!notEditedByForm().contains(c.name)) editable << c.name;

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
    writeDdDrukZam(e.ddDrukZam);

    const QString stany = k.stany().trimmed();
    if (stany != e.rememberedStany.trimmed()) {
        if (ask && ask(stockControlQuestionTitle(), stockControlQuestionText())) setStockControlOfAllProducts(stany);
        e.rememberedStany = stany;
    }
    applyToRunState(k);
}

void setStockControlOfAllProducts(const QString& stany) {
    exec(QStringLiteral("UPDATE tarn.towary SET stany = :s"), {{QStringLiteral(":s"), stany}});
}

QString shiftCaption(int shift) {
    switch (shift) {
    case 1: return QStringLiteral("Poranna");
    case 2: return QStringLiteral("Popołudniowa");
    case 3: return QStringLiteral("Nocna");
    default: return {};
    }
}

}  // namespace base
