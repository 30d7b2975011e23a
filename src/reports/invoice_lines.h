#pragma once
// The lines an invoice or a correction counts with wherever invoice lines are summed (the
// summaries, the posting scheme, the accounting export). A correction's lines hold the corrected
// state; it counts the change of each line against the corrected invoice (invoices::correctionChanges),
// so an invoice of 10 corrected to 8 counts 10 and -2.
#include <QDate>
#include <QString>
#include <vector>

namespace reports {

struct CountedLine {
    QString nrTowar, nzwTowar, rodzaj;
    double ilosc = 0;
    double cenaJ = 0;
    double net = 0;  // the line's net as the invoice bills it (invoices::lineFigures); a correction: its change
};

// The lines of the document `numer`/`korekta`; for a correction its changes (lines without a change
// left out), the corrected invoice `oryginal` being looked up in this year's database and then in the
// earlier years'. A correction whose invoice is found nowhere counts nothing.
std::vector<CountedLine> countedLines(qint64 numer, const QString& korekta, const QString& oryginal, const QDate& dataW,
                                      bool cenysp);

}  // namespace reports
