#pragma once
// The administrator's repair functions. Each runs in one transaction: it either changes every
// row it is meant to or, on an error, none (the error is thrown and the form shows it); success
// is reported by the form only after the commit.
#include "store/errors.h"

#include <QString>
#include <functional>

namespace maintenance {

// Row-by-row functions report (row number, row count) before each row.
using RowProgress = std::function<void(int row, int rows)>;

inline const QString kCzyUruchomic = QStringLiteral("Czy na pewno uruchomić tę funkcję !?!? ");
inline const QString kCzyUruchomicTitle = QStringLiteral("UWAGA !");
inline const QString kOperacjaWToku = QStringLiteral("PROSZĘ CZEKAĆ......OPERACJA W TOKU !!!");
inline const QString kWykonanaPomyslnie = QStringLiteral("OPERACJA WYKONANA - POMYŚLNIE !!!");
inline const QString kWykonano = QStringLiteral("Wykonano !");
inline const QString kBladSkryptu = QStringLiteral("Błąd uruchomienia skryptu: ");
inline const QString kCzyWykonacVat = QStringLiteral("Czy na pewno wykonać tę funkcję ?");
inline const QString kZmianaStawekTitle = QStringLiteral("Zmiana stawek VAT");
inline const QString kWykonanoPoprawnie = QStringLiteral("Wykonano poprawnie !");
inline const QString kWykonanno = QStringLiteral("Wykonanno !");

// `wplacono` := 0 in every invoice and delivery note, `splacono` := 0 in every purchase.
void ZerujWplaty();
// `nr_str` := numer + "/" + the year of `data_w` in every invoice that has an issue date.
void AktualizujNrStr();
// `pl_dd` of every delivery note := that of its contractor; `wplacono` := 0 when it is true,
// else `wartosc`. A note whose contractor is missing stays as it is.
void AktualizujPlDd(const RowProgress& progress = {});
// `data_r` := `data_w` in every invoice.
void AktualizujDateRejestru();
// Deletes the invoices without a number, with any lines that point at no number either.
int UsunPusteFaktury();
// In the recipe lines of semi-products: `ilosc_tmp` := `ilosc`, `ile_jm` := 1.
void PoprawReceptury();
// `cena_hb` of every internal-release line := the selling price of its product (lines whose
// product is gone keep theirs).
void PoprawCenyWW();
// `gr_pod` := nowa in every product whose `gr_pod` is stara (both trimmed); Refusal for an empty
// or too long new rate. Returns the number of products changed (0 is a success too).
int ZmienStawkeVat(const QString& stara, const QString& nowa);
// `tkod` of every production-report line := the code of its product (product by product).
void AktualizujRaportyProdukcyjne(const RowProgress& progress = {});
// `stanpartii` := `stanpo` in every row of the stock ledger.
void AktualizujHistorieStanow();

}  // namespace maintenance
