#pragma once
// The delivery-note printout: one note (printout kind 27) or every listed note in one file
// (kind 28, "Drukuj w ciągu"), both into `dd.txt`, through print::Drukuj. With `okopia` a printer
// scheme gets each note as "ORYGINAŁ" and then "KOPIA"; the screen gets a single note once,
// headed "ORYGINAŁ".
#include "print/printing.h"

#include <QString>
#include <vector>

namespace delivery {

inline constexpr int kNoteKind = 27;
inline constexpr int kSeriesKind = 28;

struct NotePrintOptions {
    QString osoba{};          // "Osoba wystawiająca dokument:"
    bool sortByName = false;  // "Sortowanie wg nazw"
    bool sortByLp = false;    // "Sortowanie wg kolejności wprowadzania"
};

// The producer of kind 27 for one note: copy 1 starts the file, copy 2 (okopia on a printer)
// continues it headed "KOPIA".
print::Producer noteProducer(qint64 numer, const NotePrintOptions& options);
// The producer of kind 28: every note in the order given, each followed by two empty lines.
print::Producer seriesProducer(const std::vector<qint64>& numbers, const NotePrintOptions& options);

}  // namespace delivery
