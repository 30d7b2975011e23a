/*
 * Manages the company databases on disk and the company register table konfig.firmy. sprawdzSkrot
 * vets a short name for use as a directory name. WgrajNowaFirme builds a year directory: it copies
 * the installation files into a hidden temporary directory, makes sure a current blank database is
 * there, and renames the result into place. dodajFirme validates the name, inserts the register
 * row in a transaction, then calls WgrajNowaFirme and deletes the row again if that throws.
 * Removal deletes register rows only, and the company open in the run state can be neither removed
 * nor offered in the chooser list.
 */
#include "shell/companies.h"

#include "base/run_state.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace shell {
namespace {

// Reads the declared width of a konfig.firmy column on each call; dodajFirme and zmienNazweFirmy
// use it as the length limit of the short and full names.
int columnWidth(const char* column) {
    return store::columnWidth(store::Alias::Konfig, u"firmy"_s, QString::fromLatin1(column));
}

// Every comparison in the register uses this form, so "abc " and "ABC" both become "ABC" and count
// as the same company.
QString normalised(const QString& skrot) { return skrot.trimmed().toUpper(); }

}  // namespace

QString sprawdzSkrot(const QString& skrot) {
    const QString s = skrot.trimmed();
    // Rejects backslash, slash, colon, star, question mark, double quote, angle brackets, pipe,
    // and every control character from 0x00 to 0x1F.
    static const QRegularExpression forbidden(uR"([\\/:*?"<>|\x00-\x1F])"_s);
    // Device names match in any case, with or without an extension: "nul" and "Com1.txt" are
    // rejected, while "COM0" and "CONX" pass.
    static const QRegularExpression reserved(uR"(^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\..*)?$)"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    // The check runs after trimming, so a name made only of spaces counts as empty.
    if (s.isEmpty()) return u"Skrócona nazwa firmy nie może być pusta !!!"_s;
    // Dots are checked apart from the character set: ".abc", "abc." and "a..b" are rejected, and
    // "a.b" passes.
    if (s.contains(forbidden) || s.startsWith(QLatin1Char('.')) || s.endsWith(QLatin1Char('.')) ||
        s.contains(QLatin1String("..")) || s.contains(reserved))
        return u"Skrócona nazwa firmy nazywa katalog bazy danych - nie może zawierać znaków "
                              "\\ / : * ? \" < > |, dwóch kropek, kropki na początku lub końcu ani być nazwą "
                              "zastrzeżoną systemu (CON, PRN, AUX, NUL, COM1, LPT1...) !!!"_s;
    // An empty text means the name is acceptable; callers test isEmpty().
    return {};
}

// Returns true only when this call created the year directory. It throws DbError for a bad name,
// when no temporary directory can be made, when an existing source file fails to copy, and when
// the rename fails without the year directory appearing.
bool WgrajNowaFirme(const QString& skrot, int rok, const Progress& progress) {
    const QString err = sprawdzSkrot(skrot);
    if (!err.isEmpty()) throw store::DbError(err);
    // The temporary directory is created inside the company directory, so mkpath must make that
    // directory first; mkpath also succeeds when the directory already exists.
    const QString companyDir = store::Paths::bazaRoot() + QLatin1Char('/') + skrot.trimmed();
    const QString yearDir = store::Paths::companyYearDir(skrot.trimmed(), rok);
    QDir d;
    d.mkpath(companyDir);
    // An existing year is left untouched: nothing is copied and false is returned.
    if (d.exists(yearDir)) return false;
    // The blank tables go into a hidden directory beside the year first; the rename at the end
    // makes the year appear whole or not at all.
    QTemporaryDir tmp(companyDir + u"/.nowy-rok-XXXXXX"_s);
    if (!tmp.isValid())
        throw store::DbError(u"Nie można utworzyć katalogu w %1: %2"_s
                                 .arg(QDir::toNativeSeparators(companyDir), tmp.errorString()));
    const QDir src(store::Paths::install());
    // Hidden and system files are included, but directories are not, so no subdirectory of the
    // installation is copied.
    const QStringList files = src.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Progress runs from 0 to the last index. With 5 files the callback sees 0 to 4 against 4;
    // with no files last is -1 and the callback is never called.
    const int last = static_cast<int>(files.size()) - 1;
    for (int i = 0; i < files.size(); ++i) {
        if (progress) progress(i, last);
        const QString from = src.filePath(files.at(i));
        // A failed copy is ignored when the source file has vanished in the meantime; only a
        // source that still exists throws. The message names the year directory, not the temporary
        // one.
        if (!QFile::copy(from, tmp.filePath(files.at(i))) && QFile::exists(from))
            throw store::DbError(u"Nie można skopiować pliku %1 do %2"_s
                                     .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(yearDir)));
    }
    // Without the installation's blank database, or with one older than this program (left by
    // an earlier installation), the program's own catalogue makes it, so a year directory never
    // exists without its database, nor with a stale one.
    const QString db = store::databaseFileIn(store::Alias::Tarn, tmp.path());
    // The database is built inside the temporary directory, so it appears together with the copied
    // files when the directory is renamed.
    if (!QFile::exists(db) || !store::isCurrentSchema(db)) store::createBlankDatabase(store::Alias::Tarn, db);
    // On a failed rename, and on every throw above, the QTemporaryDir still has auto-remove on, so
    // the half-built directory is deleted when the function leaves.
    if (!d.rename(tmp.path(), yearDir)) {
        if (d.exists(yearDir)) return false;  // another workstation created the year meanwhile
        throw store::DbError(u"Nie można utworzyć katalogu %1"_s.arg(QDir::toNativeSeparators(yearDir)));
    }
    // After the rename the temporary path no longer exists; turning auto-remove off keeps the
    // destructor away from the renamed year.
    tmp.setAutoRemove(false);
    return true;
}

// ---- the company register ----------------------------------------------------------------

QString firmyListSql() { return u"SELECT id, skrot, nazwa FROM konfig.firmy ORDER BY id"_s; }

// Nothing is reserved: ids 1, 2 and 5 give 6, and an empty table gives 1. Another workstation may
// take that number before it is used.
qint64 nastepnyNumerFirmy() {
    return store::scalar(u"SELECT COALESCE(MAX(id), 0) + 1 FROM konfig.firmy"_s).toLongLong();
}

// The short name is trimmed because stored values may carry padding; the full name is returned as
// stored.
std::optional<Firma> wczytajFirme(qint64 id) {
    QSqlQuery q = store::exec(u"SELECT id, skrot, nazwa FROM konfig.firmy WHERE id = :id"_s,
                              {{u"id"_s, id}});
    if (!q.next()) return std::nullopt;
    return Firma{q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString()};
}

// The order is validation first, then the committed register row, then the directory on disk. The
// catch below undoes the row when the disk step fails.
Firma dodajFirme(const QString& skrot, const QString& nazwa, int rok, const Progress& progress) {
    Firma f;
    // The name is normalised before the checks, so the stored short name is always trimmed and
    // upper-case.
    f.skrot = normalised(skrot);
    f.nazwa = nazwa.trimmed();
    const QString bad = sprawdzSkrot(f.skrot);
    if (!bad.isEmpty()) throw store::Refusal(bad);
    // The width is checked after trimming, so spaces around the name do not count toward the
    // limit.
    if (f.skrot.size() > columnWidth("skrot"))
        throw store::Refusal(u"Skrócona nazwa firmy może mieć najwyżej %1 znaków !!!"_s.arg(columnWidth("skrot")));
    if (f.nazwa.size() > columnWidth("nazwa"))
        throw store::Refusal(u"Pełna nazwa firmy może mieć najwyżej %1 znaków !!!"_s.arg(columnWidth("nazwa")));
    {
        store::Transaction tx;
        // Stored names are compared upper-cased and trimmed, so rows saved with other case or
        // padding still count as duplicates.
        if (store::scalar(u"SELECT 1 FROM konfig.firmy WHERE UPPER(TRIM(skrot)) = :s"_s,
                          {{u"s"_s, f.skrot}})
                .isValid())
            throw store::Refusal(kFirmaIstniejeMessage);
        f.id = nastepnyNumerFirmy();
        store::exec(u"INSERT INTO konfig.firmy (id, skrot, nazwa) VALUES (:id, :s, :n)"_s,
                    {{u"id"_s, f.id}, {u"s"_s, f.skrot}, {u"n"_s, f.nazwa}});
        // The commit comes before the file copy, so the copy runs outside the transaction.
        tx.commit();
    }
    try {
        // The boolean result is ignored: an existing year directory (false) still counts as
        // success, so a short name registered again finds its data from before.
        WgrajNowaFirme(f.skrot, rok, progress);
    } catch (...) {
        // The register keeps no company whose database could not be made.
        store::exec(u"DELETE FROM konfig.firmy WHERE id = :id"_s, {{u"id"_s, f.id}});
        throw;
    }
    return f;
}

// The name is trimmed before the width check and stored trimmed; an id with no row changes
// nothing.
void zmienNazweFirmy(qint64 id, const QString& nazwa) {
    const QString n = nazwa.trimmed();
    if (n.size() > columnWidth("nazwa"))
        throw store::Refusal(u"Pełna nazwa firmy może mieć najwyżej %1 znaków !!!"_s.arg(columnWidth("nazwa")));
    store::exec(u"UPDATE konfig.firmy SET nazwa = :n WHERE id = :id"_s,
                {{u"n"_s, n}, {u"id"_s, id}});
}

bool czyFirmaOtwarta(const QString& skrot) {
    // When the run state names no company, or only blanks, no short name counts as open. Otherwise
    // the comparison ignores case and surrounding spaces.
    return !base::run().firma.trimmed().isEmpty() && normalised(skrot) == normalised(base::run().firma);
}

void usunFirme(const QString& skrot) {
    if (czyFirmaOtwarta(skrot)) throw store::Refusal(kFirmaOtwartaMessage);
    // Only the register rows go: the databases stay in their directories (see the header).
    store::exec(u"DELETE FROM konfig.firmy WHERE UPPER(TRIM(skrot)) = :s"_s,
                {{u"s"_s, normalised(skrot)}});
}

// Lists the companies for the chooser in id order, leaving out the open company.
QStringList podmiotyDoWyboru() {
    QStringList out;
    QSqlQuery q = store::exec(u"SELECT skrot FROM konfig.firmy ORDER BY id"_s);
    while (q.next()) {
        const QString s = q.value(0).toString().trimmed();
        if (!czyFirmaOtwarta(s)) out << s;
    }
    return out;
}

// Combines the short name with the run state's accounting year; the directory is not checked for
// existence.
QString katalogPodmiotu(const QString& skrot) { return store::Paths::companyYearDir(skrot.trimmed(), base::run().rok); }

}  // namespace shell
