/*
 * Turns a label into the text that its recipe and data decide, and keeps that text per product in
 * tarn.etyk_wyd when labels are printed. changedLabels later computes every remembered product's
 * label again from the same LabelData and compares it with the stored text, so any change to a
 * recipe, a dough or food data shows up. checkLabelData runs the same computation over all
 * finished goods and passes on only the missing-data messages that name a raw material or a good.
 */
#include "labels/label_check.h"

#include "store/catalogue.h"
#include "store/collation.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace labels {

QString labelContent(const Label& l) {
    // Any valid date does here, because its best-before line is removed next; only the lines the
    // recipe and data decide are kept.
    QStringList lines = labelText(l, QDate(2000, 1, 1)).split(QLatin1Char('\n'));
    // Without this, a label printed on another day would never compare equal to the stored text.
    lines.removeIf([](const QString& s) { return s.startsWith(u"Najlepiej spożyć przed"_s); });
    return lines.join(QLatin1Char('\n'));
}

void rememberPrinted(const std::vector<Label>& printed, const QDate& day) {
    store::Transaction tx;
    for (const Label& l : printed) {
        const QVariantMap p{{u":i"_s, l.indeks}, {u":t"_s, labelContent(l)}, {u":d"_s, day.toString(u"yyyy-MM-dd"_s)}};
        // Deleting before inserting keeps one row per index, the text of the last print; all rows
        // are written inside the single transaction committed after the loop.
        store::exec(u"DELETE FROM tarn.etyk_wyd WHERE indeks = :i"_s, {{u":i"_s, l.indeks}});
        store::exec(u"INSERT INTO tarn.etyk_wyd (indeks, tresc, data) VALUES (:i, :t, :d)"_s, p);
    }
    tx.commit();
}

std::vector<LabelChange> changedLabels(const LabelData& data) {
    std::vector<LabelChange> out;
    QSqlQuery q = store::exec(u"SELECT indeks, tresc FROM tarn.etyk_wyd"_s);
    while (q.next()) {
        const QString indeks = q.value(0).toString().trimmed();
        const auto p = data.products.find(indeks);
        // A remembered product that is no longer among the products is listed under its index.
        const QString nazwa = p == data.products.end() ? indeks : p->second.nazwa;
        const LabelResult r = computeLabel(data, indeks);
        // Labels whose text is unchanged are not listed; the comparison is exact, character by
        // character.
        if (!r.label)
            out.push_back({indeks, nazwa, u"brak danych do etykiety"_s});
        else if (labelContent(*r.label) != q.value(1).toString())
            out.push_back({indeks, nazwa, u"zmieniony skład lub wartość odżywcza"_s});
    }
    // A stable sort keeps the query's order among equal names.
    std::stable_sort(out.begin(), out.end(),
                     [](const LabelChange& a, const LabelChange& b) { return store::comparePolish(a.nazwa, b.nazwa) < 0; });
    return out;
}

void checkLabelData(store::CheckReport& r) {
    // A database from before the food data has nothing to say yet.
    if (!store::tableExists(store::Alias::Tarn, u"sur_etyk"_s)) return;
    // An empty food-data table means the bakery keeps no food data, so nothing is reported.
    if (store::scalar(u"SELECT COUNT(*) FROM tarn.sur_etyk"_s).toLongLong() == 0) return;
    const LabelData data = LabelData::load();
    for (const auto& [indeks, nazwa] : finishedGoods(data)) {
        const LabelResult l = computeLabel(data, indeks);
        // Only messages starting with "surowiec " or "towar " are reported; any other missing item
        // is not.
        for (const QString& m : l.brakuje)
            if (m.startsWith(u"surowiec "_s) || m.startsWith(u"towar "_s))
                r.add(u"Etykieta wyrobu %1 „%2”: %3"_s.arg(indeks, nazwa, m));
    }
}

}  // namespace labels
