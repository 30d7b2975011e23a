// The scheduled sender on the command line.
#include "ksef/send_command.h"

#include "base/run_state.h"
#include "invoices/ksef_seller.h"
#include "ksef/sender.h"
#include "ksef/settings.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/files.h"
#include "store/paths.h"

#include <algorithm>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace ksef {

namespace {

// Removes the option and the word after it from `args`, so that only the positional words are left
// for the count check. An absent option leaves `value` untouched and succeeds; an option given as
// the last word fails. Example: {"ABC", "--od", "2024-03-01", "2024"} sets the value to
// "2024-03-01" and leaves {"ABC", "2024"}.
bool takeValue(QStringList& args, const QString& name, QString* value, QTextStream& err) {
    const qsizetype i = args.indexOf(name);
    if (i < 0) return true;
    if (i + 1 >= args.size()) {
        err << "rogaldb: brak wartości po " << name << "\n";
        return false;
    }
    *value = args.at(i + 1);
    args.remove(i, 2);
    return true;
}

// An absent option leaves `value` invalid and succeeds; runSendCommand reads an invalid date as
// "the year's own bound".
bool takeDate(QStringList& args, const QString& name, QDate* value, QTextStream& err) {
    QString text;
    if (!takeValue(args, name, &text, err)) return false;
    if (text.isEmpty()) return true;
    *value = QDate::fromString(text, Qt::ISODate);
    if (!value->isValid()) {
        err << "rogaldb: błędna data \"" << text << "\" (RRRR-MM-DD)\n";
        return false;
    }
    return true;
}

}  // namespace

int runSendCommand(QStringList args, QTextStream& out, QTextStream& err) {
    QDate from, to;
    QString tokenFile;
    if (!takeDate(args, u"--od"_s, &from, err) || !takeDate(args, u"--do"_s, &to, err) ||
        !takeValue(args, u"--token-plik"_s, &tokenFile, err))
        return 2;
    // The options are already removed here, so they may stand anywhere among the words; exactly
    // the company's shortcut and the year must remain.
    if (args.size() != 2) {
        err << "rogaldb: ksef-wyslij wymaga skrótu firmy i roku\n";
        return 2;
    }
    const QString skrot = args.at(0).trimmed().toUpper();
    const std::optional<int> year = base::commandYear(args.at(1));
    if (!year) {
        err << "rogaldb: rok musi mieć cztery cyfry\n";
        return 2;
    }
    const int rok = *year;
    // A missing bound falls back to the year's edge. Example: `ABC 2024 --od 2024-06-01` covers
    // 2024-06-01 to 2024-12-31.
    if (!from.isValid()) from = QDate(rok, 1, 1);
    if (!to.isValid()) to = QDate(rok, 12, 31);
    if (to < from) {
        err << "rogaldb: data --do jest wcześniejsza niż --od\n";
        return 2;
    }
    // Status 1 is for a missing database or token and for unnumbered documents; status 2 is kept
    // for wrong arguments.
    if (!base::openCompanyYear(skrot, rok)) {
        err << "rogaldb: brak bazy firmy " << skrot << " z roku " << rok << "\n";
        return 1;
    }

    // The window's words name the window; a scheduled run is told of its own option.
    if (tokenFile.isEmpty() && !readConnection().hasToken) {
        err << "rogaldb: nie zapisano tokena KSeF firmy; podaj --token-plik PLIK lub wpisz token w programie "
               "(Połączenie z KSeF)\n";
        return 1;
    }
    // An empty token passed to companySendSettings makes it read the token stored in the company's
    // settings.
    const SendSettings s = companySendSettings(tokenFile.isEmpty() ? QString() : tokenFromFile(tokenFile));
    // Each line is written and flushed as soon as that document's outcome is stored, so a
    // scheduled run's log keeps what was done even if the run is killed later.
    const std::vector<SendResult> results = sendPeriod(s, from, to, [&](const SendResult& r) {
        out << resultLine(r) << "\n";
        out.flush();
    });
    out << resultsSummary(results) << "\n";
    // all_of is true on an empty list, so a period with no documents exits with 0.
    const bool all = std::all_of(results.begin(), results.end(), [](const SendResult& r) { return r.numbered(); });
    return all ? 0 : 1;
}

}  // namespace ksef
