// The scheduled receiving of suppliers' invoices on the command line.
#include "ksef/receive_command.h"

#include "base/run_state.h"
#include "ksef/receive.h"
#include "ksef/settings.h"

using namespace Qt::StringLiterals;

namespace ksef {

// Works in a fixed order: takes out the token option, checks that exactly the company code and
// year remain, opens that year's database, skips a run that comes too soon against production,
// then synchronises and prints a summary. Returns 2 for wrong arguments and 1 for a missing
// database.
int runReceiveCommand(QStringList args, QTextStream& out, QTextStream& err) {
    QString tokenFile;
    // The option may stand anywhere among the words; it and its value are removed together, so the
    // count check below sees only the company code and the year.
    if (const qsizetype i = args.indexOf(u"--token-plik"_s); i >= 0) {
        if (i + 1 >= args.size()) {
            err << "rogaldb: brak wartości po --token-plik\n";
            return 2;
        }
        tokenFile = args.at(i + 1);
        args.remove(i, 2);
    }
    if (args.size() != 2) {
        err << "rogaldb: ksef-pobierz wymaga skrótu firmy i roku\n";
        return 2;
    }
    const QString skrot = args.at(0).trimmed().toUpper();
    const std::optional<int> year = base::commandYear(args.at(1));
    if (!year) {
        err << "rogaldb: rok musi mieć cztery cyfry\n";
        return 2;
    }
    if (!base::openCompanyYear(skrot, *year)) {
        err << "rogaldb: brak bazy firmy " << skrot << " z roku " << *year << "\n";
        return 1;
    }
    // A scheduled job against the production system asks no more often than the system allows.
    const QDateTime last = lastSynchronised();
    // Only a production connection that has a recorded earlier run is held back. A skipped run
    // returns 0, because skipping is not a failure.
    if (readConnection().environment == u"produkcja"_s && last.isValid() &&
        last.secsTo(QDateTime::currentDateTimeUtc()) < kScheduledIntervalMinutes * 60) {
        out << u"Pominięto: ostatnie pobranie z KSeF było o %1 UTC, a pobieranie według harmonogramu nie może być częstsze "
               "niż co %2 minut"_s.arg(last.toString(u"HH:mm"_s)).arg(kScheduledIntervalMinutes)
            << "\n";
        return 0;
    }
    const SendSettings s = receiveSettings(tokenFile.isEmpty() ? QString() : tokenFromFile(tokenFile));
    const SyncResult r = synchronise(s, *year, [&](int, int, const QString& line) {
        // Lines ending in an ellipsis describe work in progress, so only finished events are
        // printed; the flush makes each printed line visible as it happens.
        if (!line.endsWith(u"…"_s)) out << line << "\n";
        out.flush();
    });
    out << u"Nowych faktur: %1, zapisanych: %2, już odebranych wcześniej: %3; znacznik: %4"_s.arg(r.found).arg(r.stored).arg(r.already).arg(r.mark)
        << "\n";
    // Returns 1 when at least one newly listed invoice was not stored by this run.
    return r.stored >= r.found ? 0 : 1;
}

}  // namespace ksef
