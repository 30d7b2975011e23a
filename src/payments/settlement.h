#pragma once
// Settling a row of the register (TForma116), the hand-entered receivables and liabilities
// (TForma144) and the contractors' advance account (akonto, TForma143/TForma142).
//
// A settlement is one store::Transaction: the voucher number is drawn inside it, the document's
// debt is read again and must still be the one the form showed (another workstation may have
// settled it meanwhile), the advance drawn is checked against the balance as it stands, and the
// transaction rows, the document's paid amount and the advance are written together.
#include "payments/register.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace payments {

inline constexpr char kMsgZeroKwota[] = "Nie można zapisać transakcji, jeśli kwota wpłat/wypłat wynosi ZERO !";
inline constexpr char kMsgNadplata[] =
    "Wysokość wpłaty jest większa niż pozostałe do spłaty zadłużenie !!! - Czy powiększyć konto kontrahenta o tę "
    "różnicę ?!";
inline constexpr char kMsgZaDuzoAkonto[] = "Zbyt duża kwota do ściągnięcia !!!";
inline constexpr char kMsgAkontoPonadDlug[] = "Kwota pobrana z akonto nie może być wyższa niż zadłużenie !!!";
inline constexpr char kMsgAkontoTylkoWplata[] = "Z akonto można pobrać tylko na spłatę należności !!!";
inline constexpr char kMsgNadplataWyplaty[] = "Kwota wypłaty nie może być wyższa niż zobowiązanie !!!";
inline constexpr char kMsgZnakWplaty[] = "Kwota wpłaty musi mieć ten sam znak co zadłużenie !!!";
inline constexpr char kMsgUjemneAkonto[] = "Kwota pobrana z akonto nie może być ujemna !!!";
inline constexpr char kMsgBrakDokumentu[] = "Tego dokumentu nie ma już w bazie danych !!!";
inline constexpr char kMsgDlugZmieniony[] =
    "Zadłużenie tego dokumentu zmieniło się na innym stanowisku (obecnie: %1) !!! - Sprawdź kwoty i zapisz ponownie.";

// What the settlement window computes whenever the payment or the advance drawn changes, in
// magnitudes in the direction of the debt: what stays to pay and what goes to the advance.
struct SettlementAmounts {
    double remaining = 0;  // "Pozostaje:"
    double surplus = 0;    // "Wpłata akonto:"
};
SettlementAmounts settlementAmounts(double debt, double payment, double advance);

struct SettlementInput {
    RegisterRow row;          // the register row as the form showed it (its debt included)
    qint64 proposedNumber = 0;  // "Numer:"
    QDate dataW, dataR;       // "Data wpływu:", "Data rejestracji:"
    double payment = 0;       // "WPŁATA:", with the sign of the debt
    double advance = 0;       // "Pobierz z akonto:", at least 0
    bool surplusToAdvance = false;  // the question on a payment above the debt answered Yes
};

struct SettlementResult {
    QString typ;
    qint64 numer = 0;          // the voucher number used
    bool numberChanged = false;  // another workstation used the proposed number
    qint64 surplusNumer = 0;   // the number of the AKONTO transaction, 0 when none
    double dwplata = 0;        // what the transaction pays (without the surplus)
    double surplus = 0;
    double remaining = 0;
    qint64 transactionId = 0;  // `id` of the settlement's transaction
};

// Checks the amounts without touching the database (the form's F6 before its question):
// store::Refusal for every refusal; returns the amounts.
SettlementAmounts checkSettlement(const SettlementInput& in);
// Writes the settlement in one transaction (see above). store::Refusal, nothing written, when an
// amount is refused, the document is gone, its debt changed, or the advance is short.
SettlementResult settle(const SettlementInput& in);

// Called inside the writing transactions of settle() and makeDailyReport() after each step has
// been written ("transaction", "paid", "report"...), before the commit; the crash tests stop the
// program there. Empty by default.
void setWriteStepHook(std::function<void(const char* step)> hook);
void writeStep(const char* step);

// ---- the advance account -----------------------------------------------------------------

double advanceBalance(qint64 nrkontr);
// kwota += delta for the contractor (a new row when it has none). Inside the caller's transaction.
void moveAdvance(qint64 nrkontr, double delta);
// The advance list (TForma143): numer, kkod, nazwa1, kwota; rows whose code contains `kod`,
// ordered by code.
RegisterQuery advanceListQuery(const QString& kod);

// ---- hand-entered receivables and liabilities (platnosci) ---------------------------------

inline constexpr char kMsgWybierzKontrahenta[] = "Wybierz kontrahenta !";
inline constexpr char kMsgRodzajPlatnosci[] = "Wprowadź rodzaj płatności !";
inline constexpr char kMsgTypOperacji[] = "Wprowadź typ operacji !";
inline constexpr char kMsgSplaconoPonad[] = "Wartość dokumentu nie może by niższa niż kwota spłacona !!!";
inline constexpr char kMsgWartoscZero[] = "Wartość dokumentu nie może być równa 0 !!!";
inline constexpr char kMsgWartoscUjemna[] = "Wartość dokumentu musi być większa od 0 !!!";
inline constexpr char kMsgSplaconoUjemne[] = "Kwota spłacona nie może być ujemna !!!";
inline constexpr char kMsgOpis[] = "Wprowadź opis dokumentu !";
inline constexpr char kMsgUsunPlatnosc[] = "Czy na pewno usunąć tę płatność z listy ?!";
inline constexpr char kTitleUsunPlatnosc[] = "UWAGA ! - USUWANIE !!!";
inline constexpr char kMsgPlatnoscMaTransakcje[] =
    "Do tej płatności zarejestrowano transakcje - proszę najpierw usunąć transakcje !!!";

struct HandDocument {
    qint64 id = 0;  // 0 for a new one
    qint64 nrkontr = 0;
    QString kkod, nazwa1;
    QString rodzaj;  // NAL or ZOB
    int sposob = -1;  // 0 KASA, 1 BANK, -1 not chosen
    qint64 bid = 0;
    QString bkod;
    QDate termin;
    double wartosc = 0, splacono = 0;
    QString opis;
};

// Saves in one transaction (id drawn inside for a new one, ddata = workingDate); the checks in
// their documented order (store::Refusal with the field). Returns the id.
qint64 saveHandDocument(const HandDocument& d, const QDate& workingDate);
std::optional<HandDocument> loadHandDocument(qint64 id);
// Deletes it; refused while a settlement names it.
void deleteHandDocument(qint64 id);

}  // namespace payments
