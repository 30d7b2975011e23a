#pragma once
// The lot agreement of a raw-material position that a delivery note or an internal release is
// about to release without a lot: the checks of the chosen lot and where the lot is stored.
#include <QString>

namespace warehouse {

enum class LotAgreementDocument { DeliveryNote, InternalRelease };

// What the approving document hands to the lot agreement.
struct LotAgreementRequest {
    LotAgreementDocument dokument = LotAgreementDocument::DeliveryNote;
    qint64 numer = 0;     // the delivery note's or the release's number
    qint64 rowKey = 0;       // the position's row key (delivery-note lines); 0: by number and product
    QString indeks{};
    QString tkod{};
    QString nazwa{};
    double ilosc = 0;     // the position's quantity
    double stan = 0;      // the product's stock
};

inline const QString kBrakNumeruPartii = QStringLiteral("Musisz określić numer partii !!!");
inline const QString kZaMalyStanPartii =
    QStringLiteral("Ilość nie może być większa niż stan wybranej partii !!! Wybierz inną partię !!!");
inline const QString kPartiaOkreslonaWW =
    QStringLiteral("Partia określona pomyślnie, proszę zatwierdzić dokument WW - ponownie !!!");
inline const QString kWWNieZatwierdzony = QStringLiteral("Dokument WW nie może zostać zatwierdzony !!!");

// The balance of the lot the form holds: a lot picked from the lot list counts with its
// balance as the ledger holds it now; a lot typed by hand counts as 0.
double agreedLotBalance(const QString& indeks, const QString& partia, const QString& pickedPartia);

// The checks of F6: empty when the lot may be stored, else the refusal text.
QString checkAgreedLot(const QString& partia, double stanPartii, double ilosc);

// Stores the lot on the position: a delivery-note line gets `partia` (the line with the row key
// `id_w` of that note; a note can hold one product on two lines), an internal-release line
// `partia` and `stanpartii` (the balance when it was agreed).
void storeAgreedLot(const LotAgreementRequest& request, const QString& partia, double stanPartii);

}  // namespace warehouse
