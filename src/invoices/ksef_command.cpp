// The e-invoices of a period from the command line.
#include "invoices/ksef_command.h"

#include "base/run_state.h"
#include "invoices/ksef_store.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/files.h"
#include "store/paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace invoices::ksef {

namespace {

// Returns true when the option is absent, leaving *value invalid so the caller can apply its
// default. Otherwise it takes the next word as an ISO date. It returns false after writing the
// reason when that word is missing or is not a valid RRRR-MM-DD date.
bool takeDate(QStringList& args, const QString& name, QDate* value, QTextStream& err) {
    const qsizetype i = args.indexOf(name);
    if (i < 0) return true;
    if (i + 1 >= args.size()) {
        err << "rogaldb: brak daty po " << name << "\n";
        return false;
    }
    *value = QDate::fromString(args.at(i + 1), Qt::ISODate);
    if (!value->isValid()) {
        err << "rogaldb: błędna data \"" << args.at(i + 1) << "\" (RRRR-MM-DD)\n";
        return false;
    }
    // Removes both the option name and its date, so only the positional words stay in args.
    args.remove(i, 2);
    return true;
}

}  // namespace

int runCommand(QStringList args, QTextStream& out, QTextStream& err) {
    QDate from, to;
    // The options are taken out first, so "ABC 2024 out --from 2024-03-01" leaves exactly the
    // three words counted below, wherever the options stood.
    if (!takeDate(args, u"--from"_s, &from, err) || !takeDate(args, u"--to"_s, &to, err)) return 2;
    if (args.size() != 3) {
        err << "rogaldb: ksef wymaga skrótu firmy, roku i katalogu\n";
        return 2;
    }
    const QString skrot = args.at(0).trimmed().toUpper();
    const std::optional<int> year = base::commandYear(args.at(1));
    if (!year) {
        err << "rogaldb: rok musi mieć cztery cyfry\n";
        return 2;
    }
    const int rok = *year;
    // A bound that is not given covers the whole year. For example, rok 2024 with no options
    // exports 2024-01-01 to 2024-12-31.
    if (!from.isValid()) from = QDate(rok, 1, 1);
    if (!to.isValid()) to = QDate(rok, 12, 31);
    if (to < from) {
        err << "rogaldb: data --to jest wcześniejsza niż --from\n";
        return 2;
    }
    // Returns exit status 1 rather than 2: the arguments parsed, but they name no database.
    if (!base::openCompanyYear(skrot, rok)) {
        err << "rogaldb: brak bazy firmy " << skrot << " z roku " << rok << "\n";
        return 1;
    }

    QElapsedTimer t;
    t.start();
    const std::vector<ExportResult> results = exportPeriod(from, to, args.at(2));
    int bad = 0;
    for (const ExportResult& r : results) {
        // Documents whose korekta is "KOR" are labelled as corrections; every other document is
        // labelled as an invoice.
        const QString what = (r.doc.korekta == u"KOR"_s ? u"korekta "_s : u"faktura "_s) + r.doc.nrStr;
        if (r.problem.isEmpty()) {
            out << what << ": " << QDir::toNativeSeparators(r.file) << "\n";
        } else {
            ++bad;
            // A problem that spans several lines is indented by four spaces under its document's
            // line, so each document's output stays together.
            out << what << ": BŁĄD: " << QString(r.problem).replace(u"\n"_s, u"\n    "_s) << "\n";
        }
    }
    out << u"Dokumentów: %1, poprawnych: %2, z błędami: %3 (%4 ms)"_s.arg(results.size())
               .arg(static_cast<qsizetype>(results.size()) - bad)
               .arg(bad)
               .arg(t.elapsed())
        << "\n";
    // Returns 0 when no result carried a problem, which includes a period with no documents at
    // all.
    return bad == 0 ? 0 : 1;
}

}  // namespace invoices::ksef
