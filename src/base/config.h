#pragma once
// The configuration of a company database (the first row of tarn.konfig), the installation-wide
// settings (tarn's neighbour konfig.ustawienia: archive directory, screen-print program, the F8
// setting of the login), konfig.ini in the program directory, and how the configuration is
// carried into the run state.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace base {

// One row of a table read column by column: the SQLite row key (0 for a row not yet stored) and
// the values by column name. Empty columns are null; the accessors give the documented
// defaults (an empty logical is false, an empty number 0, an empty text "").
class Record {
public:
    qint64 rowKey = 0;

    bool isNew() const { return rowKey == 0; }
    QVariant value(const QString& column) const { return values_.value(column); }
    void set(const QString& column, const QVariant& v) { values_.insert(column, v); }
    bool has(const QString& column) const { return values_.contains(column); }
    const QVariantMap& values() const { return values_; }

    bool flag(const QString& column) const { return value(column).toInt() != 0; }
    QString text(const QString& column) const { return value(column).toString(); }
    int number(const QString& column) const { return value(column).toInt(); }

private:
    QVariantMap values_;
};

// ---- configuration row ------------------------------------------------------------------

// The configuration row with typed accessors for what the run state and the checks use.
class Konfig : public Record {
public:
    QString szukaj() const { return text(QStringLiteral("szukaj")); }
    QString system() const { return text(QStringLiteral("system")); }
    QString osoba() const { return text(QStringLiteral("osoba")); }
    bool czyfraza() const { return flag(QStringLiteral("czyfraza")); }
    int vvat() const { return number(QStringLiteral("vvat")); }
    bool rlicznikaf() const { return flag(QStringLiteral("rlicznikaf")); }
    QString stany() const { return text(QStringLiteral("stany")); }
};

// Whether the company database holds a configuration row.
bool hasKonfig();
// The first row of tarn.konfig (table order); a new, empty record when the table has no row.
Konfig readKonfig();
// The row of documented defaults written when the table is empty (columns without a default
// are left null). v_bazy is the program version.
Konfig defaultKonfig();
// The values a row starts with when the configuration form opens on an empty table: shift 1
// for every course, offset 90, list indexes 0.
Konfig newFormKonfig();
// Inserts the record as a new row (a new record) or updates its row (by row key); only the
// columns the record holds are written. Returns the row key.
qint64 saveKonfig(const Konfig& k);
// Overwrites `osoba` of the configuration row with the logged user's full name (at each start).
void ZapiszOsobe(const QString& fullName);

// ---- installation-wide settings ----------------------------------------------------------

struct InstallationSettings {
    QString archiwum;      // archive directory of backups
    // Program that opens screen printouts; empty means the program's own text viewer. (The
    // WordPad path of the Windows installations does not exist here, so it is no default.)
    QString edytor;
    bool f8nazwa = false;  // F8 in the login fills only the administrator's name
};

InstallationSettings defaultInstallationSettings();
// The settings row of konfig.ustawienia; the defaults when there is none.
InstallationSettings loadInstallationSettings();
// Writes the one settings row (replacing whatever is there).
void saveInstallationSettings(const InstallationSettings& s);

// ---- konfig.ini --------------------------------------------------------------------------

QString konfigIniPath();
// KONFIG/DD_DRUK_ZAM: "1" (default) ticks "Drukuj pozostałe pozycje zamówienia".
bool readDdDrukZam();
void writeDdDrukZam(bool on);

// ---- printer schemes and letter conversion tables ---------------------------------------

// The rows of tarn.konfigprn in table order.
std::vector<Record> readPrinterSchemes();
// Inserts the three documented print schemes (dot-matrix, laser, screen).
void insertDefaultPrinterSchemes();
// The rows of tarn.polish ordered by id, and every row of tarn.polishcode in table order.
std::vector<Record> readPolishSchemes();
std::vector<Record> readPolishCodes();
// The distinct invoice series names of tarn.numery_fa, sorted.
QStringList separatorsFa();

// ---- run state ---------------------------------------------------------------------------

// Carries the configuration into the run state: search mode from `szukaj` ("N", "I"; "K" or
// empty gives K, anything else leaves it), system of work from `system` (T, W, D; anything else
// leaves it) and applies it at once (weekday and order table, applyWorkSystem), operator name
// from `osoba`, `czyfraza`, `vvat`.
void applyToRunState(const Konfig& k);

// At each start (before the checks): when the configuration row exists, `osoba` is overwritten
// with the logged user's full name and the row is carried into the run state. False when there
// is no row.
bool WczytajKonfiguracje(const QString& userFullName);

// ---- the configuration form's data -------------------------------------------------------

// Everything the configuration form edits, loaded at once; nothing is written until it is saved.
struct ConfigEdit {
    Konfig konfig;                    // the row (a new record when the table was empty)
    std::vector<Record> printers;     // konfigprn rows; new rows have row key 0
    std::vector<Record> polishSchemes;  // polish rows (shown, not edited)
    std::vector<Record> polishCodes;  // polishcode rows; new rows have row key 0
    InstallationSettings settings;
    bool ddDrukZam = true;
    QStringList separators;           // the choices of "Separator standardowy dla FA:"
    QString rememberedStany;          // "Kontrola stanów magazynowych:" when the form opened
};

ConfigEdit loadConfigEdit();

// The question asked when the stock control changed.
QString stockControlQuestionTitle();
QString stockControlQuestionText();

// Saves the configuration form: the configuration row (offset and stdokres rounded to whole
// numbers), the printer rows, the code rows and the installation-wide settings in one
// transaction, then DD_DRUK_ZAM. When `stany` differs from the remembered value, asks the
// question; OK sets `stany` of every product to the new value (the configuration is saved
// either way). Finally carries the configuration into the run state.
void ZapiszKonfiguracje(ConfigEdit& e, const std::function<bool(const QString& title, const QString& text)>& ask);

// Sets `stany` of every product. The products are the catalogue's: it carries this out, wired in
// by the program's top (the catalogue lies above the configuration).
void setStockControlOfAllProducts(const QString& stany);

// The shift caption of a course: 1 "Poranna", 2 "Popołudniowa", 3 "Nocna", else empty.
QString shiftCaption(int shift);

}  // namespace base
