#pragma once
// The printouts the main window produces itself: the contractor extract (kind 3), the
// raw-material stock (kind 46) and the gaps of the invoice numbering (kind 29).
#include "print/printing.h"

#include <QDate>
#include <QTime>

namespace print {

inline constexpr int kKindContractors = 3;
inline constexpr int kKindRawMaterialStock = 46;

// Every contractor of kontrah in table order, four lines each, dated with the working date.
void writeContractorExtract(const PrintJob& job, const QDate& workingDate);

// Every raw material (kind S) with stock above 0 in table order with its last net purchase price
// and the value stock × price rounded to the grosz by Zaokraglij, and the total of the values;
// headed with the working date, the time of printing and the company header firma1 .. firma6.
void writeRawMaterialStock(const PrintJob& job, const QDate& workingDate, const QTime& time);

// The gap printout (brakinr.txt) of the rows of `brakinr` left by base::SzukajBrakow, for the
// base of `typ`, dated with the working date.
inline constexpr int kBrakiNrKind = 29;
void DrukujBrakiNR(const PrintJob& job, const QString& typ, const QDate& workingDate);
// The producer of kind 29 for the print dialog.
Producer brakiNrProducer(const QString& typ, const QDate& workingDate);

}  // namespace print
