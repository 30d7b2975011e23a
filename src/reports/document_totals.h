#pragma once
// The document totals (TForm45, kind 7, sumuj.txt): the quantities of a chosen set of delivery
// notes and invoices summed per product. The set is a list kept in this program's scratch
// database, filled document by document ("D" and a note's number, "F" and an invoice's printed
// number without the year) or with every note of a route and day. An invoice counts with its
// corrections (an invoice of 10 loaves corrected to 8 counts 8). The sums are computed in memory
// from the documents; nothing is read back from a work table.
#include "print/printing.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace reports {

inline constexpr int kDocumentTotalsKind = 7;

inline const QString kMsgTylkoFLubD = QStringLiteral("Możesz wprowadzić tylko: F lub D !!!");
inline const QString kMsgBrakDokumentu =
    QStringLiteral("Brak dokumentu w bazie - proszę wprowadzić poprawny numer !!!");
inline const QString kMsgBrakDanychFiltrow = QStringLiteral("Dla podanych filtrów - brak danych w bazie !!!");

// The list's kinds of document.
inline const QString kListNote = QStringLiteral("D.Dost.");
inline const QString kListInvoice = QStringLiteral("Fa VAT");

struct ListedDocument {
    qint64 id = 0;  // row key of the list row
    QString rodzaj;
    qint64 numer = 0;
};

// The list in the order the documents were added.
std::vector<ListedDocument> listedDocuments();

// Whether a typed kind is acceptable: blank, "F" or "D".
bool validDocumentKind(const QString& kind);

// Finds the document typed as kind ("F" or "D") and number and appends it to the list: "D" the
// delivery note of that number, "F" the invoice (not a correction) printed as number + "/" +
// year. store::Refusal kMsgTylkoFLubD (field "rodzaj") for another kind, kMsgBrakDokumentu
// (field "numer_dok") when there is no such document.
ListedDocument addDocument(const QString& kind, const QString& number, int year);
void removeListedDocument(qint64 id);
void clearDocumentList();

// The heading of a printout by route: the route line and the driver line.
struct RouteHeading {
    QString route;
    QString driver;
};

// Replaces the list by the delivery notes of a route and day: the route `trasa` of that day, or
// with trasa 0 the first route of the day, must exist (else store::Refusal kMsgBrakDanychFiltrow,
// field "trasa"); then every note of that route and day (of the whole day with trasa 0) is
// listed. Returns the route's heading.
RouteHeading listRouteNotes(int trasa, const QDate& day);

struct TotalRow {
    QString code, name;
    double ilosc = 0;
};
// The lines of the listed documents summed by code and catalogue name (raw materials and codes
// the catalogue does not hold get an empty name), ordered by name: a note's billed quantity
// (suma), an invoice's quantity with the change of each of its corrections.
std::vector<TotalRow> documentTotals();

// sumuj.txt for the day; the route heading is printed when given.
print::Producer documentTotalsProducer(const QDate& day, const std::optional<RouteHeading>& route);

}  // namespace reports
