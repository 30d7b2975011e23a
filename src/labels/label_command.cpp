/*
 * Parses the arguments of the label command, opens the company's database for the year and
 * computes one finished good's label. The label is returned in `out` as plain text, or written to
 * a file through the given PDF writer. The exit code is 2 for a wrong call, 1 when the database or
 * the label data is missing, and 0 on success.
 */
#include "labels/label_command.h"

#include "base/run_state.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace labels {

int runLabelCommand(const QStringList& given, QString& out, QString& err, const PdfWriter& pdf) {
    QStringList args = given;
    QString dzien, plik;
    // Each option is taken out together with its value wherever it stands, so the rest are
    // positional; a repeated option stays behind and makes the count wrong.
    for (const auto& [opt, value] : {std::pair{u"--dzien"_s, &dzien}, std::pair{u"--pdf"_s, &plik}}) {
        const qsizetype i = args.indexOf(opt);
        if (i < 0) continue;
        // An option given last has no value.
        if (i + 1 >= args.size()) {
            err = u"brak wartości opcji %1"_s.arg(opt);
            return 2;
        }
        *value = args.at(i + 1);
        args.remove(i, 2);
    }
    // What remains must be company, year and index.
    if (args.size() != 3) {
        err = u"etykieta wymaga skrótu firmy, roku i indeksu wyrobu"_s;
        return 2;
    }
    const QString skrot = args.at(0).trimmed().toUpper();
    const std::optional<int> year = base::commandYear(args.at(1));
    if (!year) {
        err = u"rok musi mieć cztery cyfry"_s;
        return 2;
    }
    const int rok = *year;
    QDate day = QDate::currentDate();
    if (!dzien.isEmpty()) {
        day = QDate::fromString(dzien, u"yyyy-MM-dd"_s);
        if (!day.isValid()) {
            err = u"data --dzien musi mieć postać RRRR-MM-DD"_s;
            return 2;
        }
    }
    // The database must be open before computeLabel, which reads its data afresh.
    if (!base::openCompanyYear(skrot, rok)) {
        err = u"brak bazy firmy %1 z roku %2"_s.arg(skrot, QString::number(rok));
        return 1;
    }

    QString indeks = args.at(2).trimmed();
    bool ok = false;
    // A short non-negative number is padded to five digits, e.g. "42" becomes "00042". Anything
    // non-numeric, negative or already five characters long is used as given.
    if (indeks.size() < 5 && !indeks.isEmpty() && indeks.toInt(&ok) >= 0 && ok) indeks = indeks.rightJustified(5, u'0');
    const LabelResult r = computeLabel(indeks);
    if (!r.label) {
        err = u"nie można utworzyć etykiety - brakuje:\n"_s;
        for (const QString& m : r.brakuje) err += u"  "_s + m + u"\n"_s;
        // Drops the newline after the last item.
        err.chop(1);
        return 1;
    }
    if (plik.isEmpty()) {
        out = labelText(*r.label, day);
        out.chop(1);
        return 0;
    }
    // The absolute path is what the success message shows.
    const QString path = QFileInfo(plik).absoluteFilePath();
    pdf({*r.label}, day, path);
    out = u"%1: etykieta %2 zapisana"_s.arg(QDir::toNativeSeparators(path), r.label->nazwa);
    return 0;
}

}  // namespace labels
