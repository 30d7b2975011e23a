#pragma once
// The retail margin of the releases to the own points of sale (TfZestawienieMarzy, zestawM.txt,
// kind 40) and the profitability of contractors by their delivery notes (TForma140, rentK.txt,
// kind 32).
#include "print/printing.h"
#include "reports/code_list.h"

#include <QDate>
#include <QString>
#include <vector>

namespace reports {

inline constexpr int kMarginKind = 40;
inline constexpr int kProfitabilityKind = 32;

struct MarginRequest {
    QDate od, do_;
    CodeFilter points{};    // kod_k of the releases
    CodeFilter products{};  // indeks_w of their lines
};

struct MarginRow {
    qint64 numer = 0;
    qint64 kodK = 0;
    QString nazwaK;
    QDate dataW;
    double gross = 0, net = 0, wholesale = 0;
    double margin() const { return net - wholesale; }
    // (net / wholesale - 1) × 100 when both are above 0, else 0.
    double marginPercent() const { return net > 0 && wholesale > 0 ? (net / wholesale - 1) * 100 : 0; }
};
std::vector<MarginRow> marginRows(const MarginRequest& r);
print::Producer marginProducer(const MarginRequest& r);

struct ProfitRow {
    qint64 nrKontr = 0;
    QString kkod, nazwa;
    double issue = 0, returned = 0;
    double difference() const { return issue - returned; }
    // returned / issue × 100; 0 for a contractor whose notes issued nothing of value.
    double returnPercent() const { return issue != 0 ? returned / issue * 100 : 0; }
};
// byTurnover: descending difference value, else descending return percentage.
std::vector<ProfitRow> profitRows(const QDate& od, const QDate& to, bool byTurnover);
print::Producer profitProducer(const QDate& od, const QDate& to, bool byTurnover);

}  // namespace reports
