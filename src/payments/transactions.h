#pragma once
// Cash and bank transactions (dok_trans): the rows a settlement writes, those entered by hand
// (TfTransakcjaNowa), their deletion, the transaction list (TForma117) and the daily reports
// (dok_raptr, TForma118/TForma124).
//
// Every write is one store::Transaction. Deleting a settlement lowers the document's paid amount
// by exactly what the settlement raised it (its payment and the advance it drew) and gives the
// advance back. A daily report marks its transactions by their row key, only those on no report
// yet, and carries the closing balance of the newest report of its kind.
#include "payments/register.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace payments {

// Contractor number and code of a transaction entered by hand.
inline constexpr qint64 kManualKindeks = 99999;
inline constexpr char kManualKkod[] = "-----";

struct TransactionRow {
    qint64 id = 0;
    QString typ;
    qint64 numer = 0;
    QDate dataW, dataR;
    qint64 kindeks = 0;
    QString kkod, knazwa1, knazwa2, knazwa3, kkodm, kmiasto, kulica;
    QString dtyp, dnumer;
    QDate ddata, dtermin;
    double ddlug = 0, dwplata = 0, akonto = 0;
    qint64 bid = 0;
    QString bkod;
    qint64 numerR = 0;
};

// Inserts with id = highest + 1 drawn here; inside the caller's transaction. Returns the id.
qint64 insertTransaction(TransactionRow& t);
std::optional<TransactionRow> loadTransaction(qint64 id);
// The counter column of a transaction type ("kp" for "KP").
QString counterOf(const QString& typ);

// ---- entered by hand ------------------------------------------------------------------------

inline constexpr char kMsgKwotaManual[] = "Kwota transakcji musi być większa niż 0 !!";
inline constexpr char kMsgOpisManual[] = "Proszę podać opis transakcji !!";

struct ManualTransaction {
    QString typ;  // KP, KW, BP, BW
    double kwota = 0;
    QStringList opis;  // three lines
    QDate dataOperacji;
};
// Checks and writes in one transaction (number drawn inside). Returns the stored row.
TransactionRow saveManualTransaction(const ManualTransaction& m, const QDate& workingDate);

// ---- deletion --------------------------------------------------------------------------------

inline constexpr char kMsgNaRaporcie[] =
    "Usunięcie transakcji jest niemożliwe !!! - Transakcja znajduje się na Raporcie Dobowym !!";
inline constexpr char kMsgUsunTransakcje[] = "Czy na pewno usunąć tę transakcję  ?!";
inline constexpr char kTitleUsunTransakcje[] = "UWAGA - USUWANIE !!!";
inline constexpr char kMsgBrakDowodu[] = "W bazie danych brak dowodu o podanym numerze !!!";
inline constexpr char kMsgZafakturowany[] = "Dowód jest już zafakturowany !!!";
inline constexpr char kMsgMaKorekteVat[] = "Do tego dokumentu była wystawiona korekta VAT !!!";
inline constexpr char kMsgBrakFaVat[] = "Brak dokumentu FaVAT o podanym numerze !!!";
inline constexpr char kMsgBrakZakupu[] = "Brak dokumentu zakupu o podanym numerze !!!";
inline constexpr char kMsgBrakPlatnosci[] = "Brak płatności o podanym numerze !!!";
inline constexpr char kMsgAkontoNieUsuwalne[] =
    "Transakcji \"AKONTO\" nie można usunąć - nadpłata pozostaje na koncie kontrahenta !!!";
inline constexpr char kMsgBrakTransakcji[] = "Tej transakcji nie ma już w bazie danych !!!";

struct DeletionResult {
    double advanceReturned = 0;  // given back to the contractor's advance account
};
// Refusals (store::Refusal) leave everything as it was.
DeletionResult deleteTransaction(qint64 id);
// "Kwota: " + amount "%8.2n" + " zł, powiększyła/pomniejszyła konto kontrahenta !!!"
QString advanceReturnedText(double amount);

// ---- the list (TForma117) ------------------------------------------------------------------

enum class TypeGroup { All, Kasa, Banki, KP, KW, BP, BW };
struct TransactionFilter {
    QString kod{};
    TypeGroup typ = TypeGroup::All;
    QString dtyp{};  // "" for all
    QString bank{};  // "" for all
    std::optional<QDate> od{}, do_{};
    bool byRegistration = false;  // "wg daty rejestracji": data_r, else data_w
};
// Columns: id, typ, numer, numer_r, data_w, data_r, kindeks, kkod, knazwa1, dtyp, dnumer, ddata,
// then knazwa2, knazwa3, kkodm, kmiasto, kulica, dtermin, ddlug, dwplata, akonto.
RegisterQuery transactionListQuery(const TransactionFilter& f);
std::vector<TransactionRow> transactionRows(const TransactionFilter& f);

// ---- daily reports ---------------------------------------------------------------------------

inline constexpr char kMsgBrakOkresu[] =
    "Brak podanego okresu !!! - Zaznacz pole >> zakres dat << a następnie określ okres zestawienia !!!";
inline constexpr char kMsgRaportTylko[] =
    "Raport możliwy jest do wykonania tylko dla transakcji \"KASA\" lub \"BANKI\" !!!";
inline constexpr char kMsgUtworzRaport[] = "Czy utworzyć raport dla wszystkich wybranych transakcji ?!";
inline constexpr char kTitleUtworzRaport[] = "PYTANIE...";
inline constexpr char kMsgBoNowsze[] =
    "Nie można zmienić BO dla tego raportu transakcji, ponieważ istnieją inne, utworzone po nim raporty !!!";
inline constexpr char kMsgUsunNowsze[] =
    "Nie można usunąć tego raportu transakcji, ponieważ istnieją inne, utworzone po nim raporty !!!";
inline constexpr char kMsgZmianaBo[] =
    "Zmiana BO może spowodować błędy w dalszych rozrachunkach !!!\r\nJeśli jesteś pewien swojego czynu - wciśnij "
    "przycisk [Ok], w przeciwnym wypadku [Anuluj] !!!";
inline constexpr char kMsgUsunRaport[] = "Czy na pewno usunąć ten raport transakcji ?!";
inline constexpr char kTitleUsunRaport[] = "UWAGA !!! - USUWANIE !!!";
inline constexpr char kMsgBrakRaportu[] = "Tego raportu nie ma już w bazie danych !!!";

struct DailyReport {
    qint64 numer = 0;
    QDate data, okresOd, okresDo;
    QString typ;  // KASA or BANK
    QString osobaN;
    int iloscTr = 0;
    double przenies = 0, obrwn = 0, obrma = 0, stan = 0;
    QString eksport;
};

// F8: the checks of the list's filter (store::Refusal: no range, a type other than KASA/BANKI).
void checkReportRequest(const TransactionFilter& f);
// Makes the report of the transactions the filter selects (code, type group, range on the chosen
// date; the document-type and bank filters do not apply) that are on no report, in one
// transaction. nullopt, and nothing written, when none is free.
std::optional<DailyReport> makeDailyReport(const TransactionFilter& f, const QDate& workingDate, const QString& user);
std::optional<DailyReport> loadReport(qint64 numer);
// Whether it is the newest report of its kind (only that one may be changed or deleted).
bool isNewestOfItsKind(qint64 numer);
// Only the newest report of its kind: refused otherwise.
void changeOpeningBalance(qint64 numer, double przenies);
void deleteReport(qint64 numer);

enum class ReportKind { All, Kasa, Bank };
// The report list (TForma118): numer, data, okres_od, okres_do, typ, osoba_n, ilosc_tr, eksport,
// przenies, obrwn, obrma, stan; numer above 0, newest first.
RegisterQuery reportListQuery(ReportKind kind, std::optional<QDate> od, std::optional<QDate> do_);
// The transactions of a report by id.
std::vector<TransactionRow> reportTransactions(qint64 numer);

// The accounting export's mark: the document is marked exported with `tak` unless it already
// is; false when it was marked meanwhile (or is gone).
bool markReportExported(qint64 numer, const QString& tak);

}  // namespace payments
