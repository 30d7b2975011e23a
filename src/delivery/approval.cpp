/*
 * Approves delivery notes and copies them. Approval runs in one transaction: it checks the header,
 * the route, the lots and the stock, posts the stock release, redraws the signature and writes the
 * approval fields and the payment into `dok_dowod`. Refusals come back as an ApprovalResult with
 * an outcome and a message, plus a lot request or a list of short products where they apply.
 * approveAll reads the settings once and approves notes in turn until the first one fails.
 * copyNotes copies one day's notes to the working date with consecutive new numbers, recomputed
 * lines and no lots, and may copy that day's routes along with them.
 */
#include "delivery/approval.h"

#include "delivery/note_rows.h"
#include "delivery/notes.h"
#include "documents/stock_release.h"
#include "orders/routes.h"
#include "base/helpers.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace delivery {

using store::Refusal;

namespace {

// Turns UTF-8 message literals into QString.
QString msg(const char* utf8) { return QString::fromUtf8(utf8); }

QString statusOf(const QString& s) {
    // Only the first letter counts, in either case. Anything that is not the receipt status, empty
    // text included, becomes the invoice status.
    return s.trimmed().left(1).toUpper() == QLatin1String(kStatusParagon) ? QString::fromLatin1(kStatusParagon)
                                                                          : QString::fromLatin1(kStatusFaktura);
}

struct PaymentTerms {
    int ileDni = 0;
    int sposob = 0;
    bool plDd = false;
};

PaymentTerms paymentTermsOf(qint64 kontrahent) {
    QSqlQuery q = store::exec(u"SELECT ile_dni, sposob, pl_dd FROM tarn.kontrah WHERE numer = :k LIMIT 1"_s,
                              {{u":k"_s, kontrahent}});
    // A contractor not found gives zero days, sposob 0 and no payment from notes. The due date
    // then equals the note's date.
    if (!q.next()) return {};
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt() != 0};
}

// A result carrying only the outcome and the message; the ledger, signature and lot fields keep
// their defaults.
ApprovalResult refusal(ApprovalOutcome o, const QString& text) {
    ApprovalResult r;
    r.outcome = o;
    r.message = text;
    return r;
}

}  // namespace

// ---- finalisation -------------------------------------------------------------------------

Finalisation finalisationOf(qint64 numer) {
    const std::optional<NoteHeader> h = rows::header(numer);
    if (!h) throw store::Refusal(msg(kMsgBrakDowodu));
    const base::Konfig k = base::readKonfig();
    Finalisation f;
    f.numer = numer;
    // Empty or blank info falls back to the configured text `fatekst`.
    f.info = h->info.trimmed().isEmpty() ? k.text(u"fatekst"_s) : h->info;
    f.osoba = base::run().uzytkownikOpis;
    f.sortByName = k.flag(u"sort_fa"_s);
    f.sortByLp = k.flag(u"sortlp"_s);
    return f;
}

void saveInfo(qint64 numer, const QString& info) {
    store::exec(u"UPDATE tarn.dok_dowod SET info = :info WHERE numer = :numer"_s,
                {{u":info"_s, info.trimmed()}, {u":numer"_s, numer}});
}

// ---- approval -------------------------------------------------------------------------------

namespace {
QString quantityText(double v) {
    // Trailing zeros and then a bare point are cut: 2.5 prints as "2.5" and 3 as "3".
    QString t = QString::number(v, 'f', 4);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t;
}
}  // namespace

QString stockShortMessage(bool trasy, const std::vector<documents::Shortage>& shortages) {
    // The base message depends on whether routes are used. With no shortages it is the whole
    // message.
    QString out = msg(trasy ? kMsgStanZTrasami : kMsgStanBezTras);
    if (shortages.empty()) return out;
    out += u"\n\nBrakuje na stanie:"_s;
    for (const documents::Shortage& s : shortages)
        out += u"\n%1 %2 - potrzeba %3, na stanie %4, brakuje %5"_s.arg(s.tkod.trimmed().isEmpty() ? s.indeks : s.tkod.trimmed(),
                                                                         s.nazwa.trimmed(), quantityText(s.need),
                                                                         quantityText(s.stan), quantityText(s.missing()));
    return out;
}

QStringList paymentMethodNames() { return {u"GOTÓWKA"_s, u"PRZELEW"_s, u"POBRANIE"_s}; }

QString saleKindName(const QString& status) {
    // Goes through statusOf, so any status other than the receipt letter is named FAKTURA.
    return statusOf(status) == QLatin1String(kStatusParagon) ? u"PARAGON"_s : u"FAKTURA"_s;
}

namespace {

// The proposal for a note already read, under settings already read (the bulk approval reads
// both once per note and once per run instead of once per step).
ApprovalProposal proposalFor(const NoteHeader& h, const NoteSettings& settings, const QDate& workingDate) {
    const PaymentTerms terms = paymentTermsOf(h.nrKontr);
    ApprovalProposal p;
    p.numer = h.numer;
    // Only proposed here; the number is drawn for real by redrawNumber at approval.
    p.sygnatura = base::proposeNumber(u"sygnatura"_s);
    p.status = statusOf(h.status);
    p.trasy = settings.trasy;
    p.wyjazd = workingDate;
    p.trasa = h.trasa;
    // Due date is the note's date plus the contractor's days: a note of the 1st with 14 days is
    // due on the 15th.
    p.termin = h.data.addDays(terms.ileDni);
    p.sposob = terms.sposob;
    p.plDd = terms.plDd;
    return p;
}

ApprovalResult approveUnder(const ApprovalInput& in, const NoteSettings& settings);

}  // namespace

ApprovalProposal proposeApproval(qint64 numer, const QDate& workingDate) {
    const std::optional<NoteHeader> h = rows::header(numer);
    if (!h) throw store::Refusal(msg(kMsgBrakDowodu));
    // Reads the settings on every call; approveAll reads them once for the whole run.
    return proposalFor(*h, NoteSettings::read(), workingDate);
}

ApprovalInput inputFrom(const ApprovalProposal& p) {
    // Positional initialisation, so this order must match ApprovalInput's field order.
    return {p.numer, p.sygnatura, p.trasa, p.termin, p.sposob, p.status, p.wyjazd};
}

ApprovalResult approveNote(const ApprovalInput& in) { return approveUnder(in, NoteSettings::read()); }

namespace {

ApprovalResult approveUnder(const ApprovalInput& in, const NoteSettings& settings) {
    // Every refusal below returns before commit; only a full approval reaches it.
    store::Transaction tx;
    const std::optional<NoteHeader> h = rows::header(in.numer);
    if (!h) return refusal(ApprovalOutcome::Missing, msg(kMsgBrakDowodu));
    if (h->wystawiony) return refusal(ApprovalOutcome::Invoiced, msg(kMsgZafakturowany));
    if (h->zatwierdz) return refusal(ApprovalOutcome::AlreadyApproved, msg(kMsgJuzZatwierdzony));
    // The route is checked only when routes are in use, and only after the missing, invoiced and
    // already-approved checks.
    if (settings.trasy && !orders::loadRoute(in.workingDate, in.trasa)) {
        // A day whose routes were never pasted is told as such, with the way to paste them.
        if (orders::routeCount(in.workingDate) == 0)
            return refusal(ApprovalOutcome::NoRoute, routeRefusal(in.workingDate, in.trasa));
        return refusal(ApprovalOutcome::NoRoute, msg(kMsgBrakTrasy));
    }

    const std::vector<NoteLine> lines = rows::lines(in.numer);
    const std::vector<documents::ReleaseLine> release = rows::releaseLines(lines);
    const auto products = documents::releaseProducts(release);
    // Lots are checked before stock. The first line lacking a lot comes back with a filled
    // LotAgreementRequest so the caller can ask for one.
    if (const std::optional<size_t> i = documents::firstLineWithoutLot(release, products)) {
        ApprovalResult r = refusal(ApprovalOutcome::LotNeeded, msg(kMsgPozycjaSurowca));
        const documents::ReleaseProduct& p = products.at(release[*i].indeks);
        warehouse::LotAgreementRequest lot;
        lot.dokument = warehouse::LotAgreementDocument::DeliveryNote;
        lot.numer = in.numer;
        lot.rowKey = release[*i].rowKey;
        lot.indeks = p.indeks;
        lot.tkod = p.tkod;
        lot.nazwa = p.nazwa;
        lot.ilosc = release[*i].ilosc;
        lot.stan = p.stan;
        r.lot = lot;
        return r;
    }
    if (const std::vector<documents::Shortage> shortOf = documents::shortages(release, products); !shortOf.empty()) {
        ApprovalResult r = refusal(ApprovalOutcome::StockShort, stockShortMessage(settings.trasy, shortOf));
        // Every short product's index is passed back, not only the first.
        for (const documents::Shortage& s : shortOf) r.shortProducts.push_back(s.indeks);
        return r;
    }

    ApprovalResult r;
    // Stock is posted before the signature is drawn and the header written, all inside the same
    // transaction.
    r.ledgerRows = documents::postRelease(ledgerType(), ledgerNumber(in.numer), h->data, release);
    // `changed` tells the caller when the drawn number differs from the proposed one.
    const base::DrawnNumber sygnatura = base::redrawNumber(u"sygnatura"_s, in.proposedSygnatura);
    r.sygnatura = sygnatura.number;
    r.sygnaturaChanged = sygnatura.changed;
    const bool plDd = paymentTermsOf(h->nrKontr).plDd;
    // When the contractor pays from notes, nothing counts as paid; otherwise the note counts as
    // fully paid at its total value.
    const double wplacono = plDd ? 0.0 : h->totals.wartosc;
    // The notice needs a stored payment of at least half a cent that differs from the new one by
    // at least half a cent. A stored 0 gives no notice; 50.00 against 120.00 does.
    if (std::fabs(h->wplacono) >= 0.005 && std::fabs(h->wplacono - wplacono) >= 0.005)
        r.paymentReplaced = msg(kMsgWplataZastapiona)
                                .arg(in.numer)
                                .arg(base::formatFixed(h->wplacono, 2), base::formatFixed(wplacono, 2),
                                     plDd ? u"kontrahent płaci z dowodów: do zapłaty zostaje cała wartość dowodu"_s
                                          : u"kontrahent rozlicza się fakturami: dowód liczy się jako zapłacony"_s);
    store::exec(u"UPDATE tarn.dok_dowod SET trasa = :trasa, data_trasy = :data_trasy, zatwierdz = 1, "
                "sygnatura = :sygnatura, termin = :termin, sposob = :sposob, pl_dd = :pl_dd, status = :status, "
                "wplacono = :wplacono WHERE numer = :numer"_s,
                {{u":trasa"_s, settings.trasy ? in.trasa : h->trasa},
                 {u":data_trasy"_s, settings.trasy ? rows::dateValue(in.workingDate) : rows::dateValue(h->dataTrasy)},
                 {u":sygnatura"_s, r.sygnatura},
                 {u":termin"_s, rows::dateValue(in.termin)},
                 {u":sposob"_s, in.sposob},
                 {u":pl_dd"_s, plDd ? 1 : 0},
                 {u":status"_s, statusOf(in.status)},
                 {u":wplacono"_s, wplacono},
                 {u":numer"_s, in.numer}});
    tx.commit();
    return r;
}

}  // namespace

void setLineLot(qint64 numer, qint64 rowKey, const QString& partia) {
    // Refuses a missing or already approved note and a line that is gone, and stores the trimmed
    // lot in one transaction.
    store::Transaction tx;
    const std::optional<NoteHeader> h = rows::header(numer);
    if (!h) throw store::Refusal(msg(kMsgBrakDowodu));
    if (h->zatwierdz) throw store::Refusal(msg(kMsgJuzZatwierdzony));
    if (!rows::line(numer, rowKey)) throw store::Refusal(u"Tej pozycji nie ma już na dowodzie dostawy !!!"_s);
    warehouse::LotAgreementRequest request;
    request.dokument = warehouse::LotAgreementDocument::DeliveryNote;
    request.numer = numer;
    request.rowKey = rowKey;
    warehouse::storeAgreedLot(request, partia.trimmed(), 0);
    tx.commit();
}

ApproveAllResult approveAll(const std::vector<qint64>& notes, const QDate& workingDate,
                            const std::function<void(int done, int total)>& progress) {
    ApproveAllResult out;
    // Read once for the whole run, so every note is judged under the same settings.
    const NoteSettings settings = NoteSettings::read();
    int done = 0;
    for (qint64 numer : notes) {
        ApprovalResult r;
        {
            // The proposal is read inside the note's own transaction: one lock for the note, not
            // one for reading it and another for approving it.
            store::Transaction tx;
            if (const std::optional<NoteHeader> h = rows::header(numer); !h)
                r = refusal(ApprovalOutcome::Missing, msg(kMsgBrakDowodu));
            else
                r = approveUnder(inputFrom(proposalFor(*h, settings, workingDate)), settings);
            tx.commit();
        }
        // Each note was committed in its own iteration, so the notes before the failing one stay
        // approved.
        if (r.outcome != ApprovalOutcome::Approved) {
            out.stoppedAt = numer;
            out.stop = r;
            break;
        }
        out.approved.push_back(numer);
        if (!r.paymentReplaced.isEmpty()) out.paymentsReplaced.push_back(r.paymentReplaced);
        // Progress counts only approved notes against the total number given.
        if (progress) progress(++done, static_cast<int>(notes.size()));
    }
    return out;
}

// ---- copying ----------------------------------------------------------------------------------

CopyResult copyNotes(const CopyRequest& req, const std::function<void(int done, int total)>& progress) {
    const NoteSettings settings = NoteSettings::read();
    CopyResult out;
    store::Transaction tx;
    std::vector<qint64> source;
    {
        // A flag of 0 turns its filter off. Without a contractor every contractor's note is taken,
        // and the route filter applies only with routes in use and trasa above 0.
        QSqlQuery q = store::exec(u"SELECT numer FROM tarn.dok_dowod WHERE data = :data AND (:f_k = 0 OR nr_kontr = :k) "
                                  "AND (:f_t = 0 OR trasa = :t) ORDER BY numer"_s,
                                  {{u":data"_s, rows::dateValue(req.source)},
                                   {u":f_k"_s, req.kontrahent ? 1 : 0},
                                   {u":k"_s, req.kontrahent.value_or(0)},
                                   {u":f_t"_s, settings.trasy && req.trasa > 0 ? 1 : 0},
                                   {u":t"_s, req.trasa}});
        while (q.next()) source.push_back(q.value(0).toLongLong());
    }
    if (source.empty()) throw store::Refusal(msg(kMsgNieStwierdzono));
    // Routes are pasted onto the working date only when copying them from the source day
    // succeeded, and routesPasted reports whether the paste took.
    if (settings.trasy && orders::KopiujTrasy(req.source) == orders::CopyResult::Copied)
        out.routesPasted = orders::WklejTrasy(req.workingDate) == orders::PasteResult::Pasted;

    // One block of numbers for all notes: the numbers are handed out consecutively from the
    // returned one, so 3 notes starting at 500 get 500, 501 and 502.
    qint64 numer = base::drawNumber(u"dowod"_s, static_cast<int>(source.size()));
    rows::Writer w;
    int done = 0;
    for (qint64 from : source) {
        Note n{*rows::header(from), rows::lines(from)};
        NoteHeader& h = n.header;
        h.numer = numer++;
        makeNew(h, req.workingDate);
        for (NoteLine& l : n.lines) {
            // Without returns on notes, the return is zeroed and the sum equals the quantity.
            if (!settings.ddzwrot) {
                l.zwrot = 0;
                l.suma = l.ilosc;
            }
            // Lots are cleared, so each copy must get its own lots before it can be approved.
            l.partia.clear();
            computeLineValues(l, LineRule::Copy);
        }
        // Totals are recomputed from the recomputed lines under the current settings.
        h.totals = entryTotals(n.lines, settings.cenysp, settings.vvat);
        w.insertHeader(h);
        for (NoteLine& l : n.lines) w.insertLine(h.numer, l);
        out.notes.push_back(h.numer);
        if (progress) progress(++done, static_cast<int>(source.size()));
    }
    // All copies commit together, routes included when they were pasted.
    tx.commit();
    return out;
}

}  // namespace delivery
