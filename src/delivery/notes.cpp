/*
 * Carries out the stored delivery-note operations: saving a new note, reading, the filtered list,
 * deleting, the header change, editing the lines of a saved note, recomputing totals, and linking
 * notes to invoices. Each write opens one store::Transaction and re-reads the header through
 * requireHeader inside it, so every check runs against the row as it is at that moment.
 * Stock-ledger work is keyed by ledgerType and ledgerNumber. reverseOrRefuse and repostRelease
 * keep a released note's ledger rows in step with its lines, and retotal then rewrites the header
 * totals from the stored lines. The invoice functions open no transaction of their own and run
 * inside the caller's.
 */
#include "delivery/notes.h"

#include "catalog/special_prices.h"
#include "delivery/approval.h"
#include "delivery/generation.h"
#include "delivery/note_rows.h"
#include "documents/stock_release.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "orders/routes.h"
#include "store/connection.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace delivery {

using store::Refusal;

namespace {

// The message constants are UTF-8 byte strings with Polish letters, so they must be decoded as
// UTF-8 and not as Latin-1.
QString msg(const char* utf8) { return QString::fromUtf8(utf8); }

// Used inside the write transactions, so a note deleted by another workstation after a form loaded
// it is refused with kMsgBrakDowodu instead of being written to.
NoteHeader requireHeader(qint64 numer) {
    std::optional<NoteHeader> h = rows::header(numer);
    if (!h) throw store::Refusal(msg(kMsgBrakDowodu));
    return *h;
}

// A contains-filter that matches its text literally: LIKE with the pattern's own "%", "_" and
// the escape character escaped, letters compared in capitals on both sides.
QString containsPattern(const QString& text) {
    // '!' is the ESCAPE character named in the list query, so it is escaped too. Example: "a_b"
    // becomes "A_B", then "A!_B", and the result is "%A!_B%". An empty text gives "%%", but its
    // filter flag is 0 then.
    QString escaped;
    for (QChar c : text.toUpper()) {
        if (c == u'!' || c == u'%' || c == u'_') escaped += u'!';
        escaped += c;
    }
    return u"%"_s + escaped + u"%"_s;
}

// The note's stock release taken back, or the refusal.
void reverseOrRefuse(qint64 numer, const std::vector<NoteLine>& lines) {
    // reverseRelease reports false when the release cannot be taken back under the last-movement
    // rule. The throw leaves the caller's transaction uncommitted.
    if (!documents::reverseRelease(ledgerType(), ledgerNumber(numer), rows::releaseLines(lines)))
        throw store::Refusal(msg(kMsgOdmowaHistorii));
}

// The release of an approved note whose stock was released is posted again for its new lines:
// the old rows are taken back (last-movement rule) and the lines released as approval would,
// with approval's checks. A note approved without stock control has nothing to re-post.
void repostRelease(qint64 numer, const QDate& data, const std::vector<NoteLine>& before, const std::vector<NoteLine>& after,
                   const NoteSettings& settings) {
    // No DD rows in the ledger means the note was approved without stock control, so nothing is
    // reversed or posted.
    if (documents::releaseRowCount(ledgerType(), ledgerNumber(numer)) == 0) return;
    // The reversal uses the lines as stored before the change, so the rows taken back match the
    // rows that were posted.
    reverseOrRefuse(numer, before);
    const std::vector<documents::ReleaseLine> release = rows::releaseLines(after);
    const auto products = documents::releaseProducts(release);
    // The refusal keeps only the first line of kMsgPozycjaSurowca (section up to the first
    // newline) and adds the instruction to un-approve and approve again.
    if (documents::firstLineWithoutLot(release, products))
        throw store::Refusal(u"%1\nPozycja surowca dodana do zatwierdzonego dowodu nie ma numeru partii - cofnij zatwierdzenie "
                      "dokumentu (Zmiana DD) i zatwierdź go ponownie !!!"_s
                          .arg(msg(kMsgPozycjaSurowca).section(u'\n', 0, 0)));
    // The shortage check runs after the reversal above, in the same transaction, so it sees the
    // ledger without this note's earlier release.
    if (const std::vector<documents::Shortage> shortOf = documents::shortages(release, products); !shortOf.empty())
        throw store::Refusal(stockShortMessage(settings.trasy, shortOf));
    // The new release is posted under the note's own date, not the working date.
    documents::postRelease(ledgerType(), ledgerNumber(numer), data, release);
}

// The totals of a stored note computed again by the entry rule and written. An approved note
// that the contractor does not pay by itself counts as paid at its value: that stays so.
VatTotals retotal(qint64 numer, const NoteSettings& settings) {
    // The header is read before writeTotals, so h.totals still holds the old totals for the
    // comparison below.
    const NoteHeader h = requireHeader(numer);
    const VatTotals t = entryTotals(rows::lines(numer), settings.cenysp, settings.vvat);
    rows::writeTotals(numer, t);
    // The paid amount follows the new value only when it equalled the old value. Example: wartosc
    // 100.00 and wplacono 100.00, new total 120.00, so wplacono becomes 120.00. A partial 50.00 is
    // left alone, as is any note that is not approved or has plDd set.
    if (h.zatwierdz && !h.plDd && h.wplacono == h.totals.wartosc && t.wartosc != h.totals.wartosc)
        store::exec(u"UPDATE tarn.dok_dowod SET wplacono = :w WHERE numer = :numer"_s,
                    {{u":w"_s, t.wartosc}, {u":numer"_s, numer}});
    return t;
}

// Turns the text check used by the forms into a throw, so the same rule is enforced again inside
// the transaction.
void checkSpecyfikacja(const NoteHeader& h, const NoteSettings& settings) {
    const QString refusal = specyfikacjaRefusal(h, settings);
    if (!refusal.isEmpty()) throw store::Refusal(refusal);
}

// TForm14's price: the typed price; with "Odswież cenę !" the typed price less the note's
// discount, or the contractor's special price.
void priceSpecyfikacjaLine(NoteLine& l, const NoteHeader& h, const SavedLineInput& input) {
    // Example: ilosc 10 and zwrot 2 give suma 8. computeLineValues runs last, so it sees the final
    // price and quantities.
    l.cenaN = input.odswiezCene ? contractorLinePrice(h.nrKontr, l.nrWyrobu, input.cena, h.rabat) : input.cena;
    l.ilosc = input.ilosc;
    l.zwrot = input.zwrot;
    l.suma = l.ilosc - l.zwrot;
    computeLineValues(l, LineRule::Specyfikacja);
}

}  // namespace

// Together with ledgerNumber this forms the key of the note's rows in the stock ledger. Note 1234
// has the ledger number "1234".
QString ledgerType() { return warehouse::typ::DD; }
QString ledgerNumber(qint64 numer) { return QString::number(numer); }

// ---- saving a new note ----------------------------------------------------------------------

QString routeRefusal(const QDate& day, int trasa) {
    // Once the route is missing, routeCount separates an empty day (kMsgBrakTrasDnia) from a day
    // that lacks only this route (kMsgNieznanaTrasa). The date is shown as dd-MM-yyyy.
    if (orders::loadRoute(day, trasa)) return {};
    const QString date = day.toString(u"dd-MM-yyyy"_s);
    if (orders::routeCount(day) == 0) return msg(kMsgBrakTrasDnia).arg(date);
    return msg(kMsgNieznanaTrasa).arg(trasa).arg(date);
}

// The contractor and route checks run before the transaction opens, so a refusal here writes
// nothing.
qint64 saveNewNote(Note& note, const SaveOptions& options) {
    const NoteSettings settings = NoteSettings::read();
    if (note.header.nrKontr == 0) throw store::Refusal(msg(kMsgWybierzKontrahenta));
    if (settings.trasy && note.header.trasa <= 0) throw store::Refusal(msg(kMsgWprowadzTrase), u"trasa"_s);
    if (settings.trasy)
        if (const QString r = routeRefusal(options.data, note.header.trasa); !r.isEmpty())
            throw store::Refusal(r, u"trasa"_s);
    // The work is done on a copy; the caller's note is replaced only after commit, so a throw
    // leaves it untouched.
    Note saved = note;
    NoteHeader& h = saved.header;
    if (!settings.trasy) h.trasa = 0;
    // Totals are computed by the entry rule after the route is cleared and before makeNew, from
    // the lines as the user entered them.
    h.totals = entryTotals(saved.lines, settings.cenysp, settings.vvat);
    makeNew(h, options.data);
    h.dataTrasy = QDate();
    // Any status other than paragon is stored as faktura.
    if (h.status != QLatin1String(kStatusParagon)) h.status = QString::fromLatin1(kStatusFaktura);

    store::Transaction tx;
    // The number is drawn inside the transaction, so a failed save does not use it up.
    h.numer = base::drawDeliveryNoteNumber();
    if (options.fromOrder) {
        // The table name is spliced into the statement text rather than bound, so only a name
        // recognised by orderSetOfTable reaches it; anything else is a DbError.
        if (!orders::orderSetOfTable(options.fromOrder->table))
            throw store::DbError(u"Nieznana tabela zamówień: "_s + options.fromOrder->table);
        // Marks every row of this contractor in that order table: dd "PA" for a paragon, "FA"
        // otherwise.
        store::exec(u"UPDATE tarn.%1 SET dd = :dd, akc = 'T' WHERE nr_kontrah = :k"_s.arg(options.fromOrder->table),
                    {{u":dd"_s, h.status == QLatin1String(kStatusParagon) ? u"PA"_s : u"FA"_s}, {u":k"_s, h.nrKontr}});
    }
    // One Writer prepares its inserts once for the whole note. The header is inserted before its
    // lines, and each line gets its row key written back.
    rows::Writer w;
    w.insertHeader(h);
    for (NoteLine& l : saved.lines) w.insertLine(h.numer, l);
    tx.commit();
    note = std::move(saved);
    return note.header.numer;
}

// ---- reading ------------------------------------------------------------------------------

std::optional<Note> loadNote(qint64 numer) {
    // A header that is missing gives nullopt without reading any lines.
    std::optional<NoteHeader> h = rows::header(numer);
    if (!h) return std::nullopt;
    return Note{*h, rows::lines(numer)};
}

std::optional<NoteHeader> loadHeader(qint64 numer) { return rows::header(numer); }

// ---- the list -------------------------------------------------------------------------------

orders::ListQuery noteListQuery(const NoteListFilter& f, const QDate& workingDate, int offset) {
    orders::ListQuery q;
    // One text for every filter: a filter not set is switched off by its flag, so the list runs
    // the same statement again with new values as the user types.
    q.sql = u"SELECT d.status, d.numer, d.nr_kontr, d.kkod, d.nzw_kontr, d.data, d.nr_fa, d.wystawiony, d.wartosc, "
            "d.wplacono, d.trasa, d.data_trasy, d.platnik, d.sygnatura, d.zatwierdz "
            "FROM tarn.dok_dowod d "
            "WHERE COALESCE(d.zatwierdz, 0) = :zatwierdz AND d.data >= :od "
            "AND (:f_kkod = 0 OR UPPER(COALESCE(d.kkod, '')) LIKE :kkod ESCAPE '!') "
            "AND (:f_numer = 0 OR d.numer = :numer) "
            "AND (:f_trasa = 0 OR d.trasa = :trasa) "
            "AND (:f_sygnatura = 0 OR d.sygnatura = :sygnatura) "
            "AND (:f_data = 0 OR (d.data >= :data_od AND d.data <= :data_do)) "
            "AND (:f_tskrot = 0 OR EXISTS (SELECT 1 FROM tarn.poz_dowod p WHERE p.nr_dowodu = d.numer "
            "AND UPPER(COALESCE(p.tskrot, '')) LIKE :tskrot ESCAPE '!')) "
            "AND (:f_fa = 0 OR COALESCE(d.wystawiony, 0) = :fa) "
            "AND (:f_typ = 0 OR d.status = :typ) "
            "ORDER BY d.numer DESC"_s;
    // The date range applies only when both ends are set; a single end is ignored.
    const bool byDate = f.from && f.to;
    q.params = {
        {u":zatwierdz"_s, f.mode == ListMode::Approved ? 1 : 0},
        {u":od"_s, rows::dateValue(workingDate.addDays(-offset))},
        {u":f_kkod"_s, f.kkod.isEmpty() ? 0 : 1},
        {u":kkod"_s, containsPattern(f.kkod)},
        {u":f_numer"_s, f.numer > 0 ? 1 : 0},
        {u":numer"_s, f.numer},
        {u":f_trasa"_s, f.trasa ? 1 : 0},
        {u":trasa"_s, f.trasa.value_or(0)},
        {u":f_sygnatura"_s, f.sygnatura > 0 ? 1 : 0},
        {u":sygnatura"_s, f.sygnatura},
        {u":f_data"_s, byDate ? 1 : 0},
        {u":data_od"_s, rows::dateValue(byDate ? *f.from : QDate(2000, 1, 1))},
        {u":data_do"_s, rows::dateValue(byDate ? *f.to : QDate(2000, 1, 1))},
        {u":f_tskrot"_s, f.tskrot.isEmpty() ? 0 : 1},
        {u":tskrot"_s, containsPattern(f.tskrot)},
        {u":f_fa"_s, f.invoiced == InvoicedFilter::All ? 0 : 1},
        {u":fa"_s, f.invoiced == InvoicedFilter::Yes ? 1 : 0},
        {u":f_typ"_s, f.typ == TypeFilter::All ? 0 : 1},
        {u":typ"_s, f.typ == TypeFilter::Paragon ? QString::fromLatin1(kStatusParagon) : QString::fromLatin1(kStatusFaktura)},
    };
    return q;
}

std::vector<qint64> listedNotes(const NoteListFilter& filter, const QDate& workingDate, int offset) {
    const orders::ListQuery lq = noteListQuery(filter, workingDate, offset);
    QSqlQuery q = store::exec(lq.sql, lq.params);
    std::vector<qint64> out;
    while (q.next()) out.push_back(q.value(1).toLongLong());
    return out;
}

QString contractorFilterLabel(QChar szukaj) {
    if (szukaj == u'N') return u"Nazwa kontr.:"_s;
    if (szukaj == u'K') return u"Kod kontrah.:"_s;
    return u"Indeks kont.:"_s;
}

// Only 'I' selects the numeric column; every other value shows the code.
QString kontrahentColumn(QChar szukaj) { return szukaj == u'I' ? u"nr_kontr"_s : u"kkod"_s; }
QString kontrahentCaption(QChar szukaj) { return szukaj == u'I' ? u"NR KONTR."_s : u"KOD KONT."_s; }

// ---- deleting -------------------------------------------------------------------------------

void deleteNote(qint64 numer) {
    // Settings are read before the transaction opens; the header checks then run on the row as it
    // is inside it.
    const NoteSettings settings = NoteSettings::read();
    store::Transaction tx;
    const NoteHeader h = requireHeader(numer);
    if (h.wystawiony) throw store::Refusal(msg(kMsgNaDokumencieUsun));
    if (h.zatwierdz && settings.approvedLocked) throw store::Refusal(msg(kMsgZatwierdzonegoNie));
    // The stock is reversed while the lines can still be read; the lines are deleted before their
    // header.
    reverseOrRefuse(numer, rows::lines(numer));
    store::exec(u"DELETE FROM tarn.poz_dowod WHERE nr_dowodu = :numer"_s, {{u":numer"_s, numer}});
    store::exec(u"DELETE FROM tarn.dok_dowod WHERE numer = :numer"_s, {{u":numer"_s, numer}});
    tx.commit();
}

// ---- header change -------------------------------------------------------------------------

HeaderChange headerChangeOf(qint64 numer) {
    // Reads without a transaction, since nothing is written. Any status other than paragon is
    // shown as faktura.
    const NoteHeader h = requireHeader(numer);
    if (h.wystawiony) throw store::Refusal(msg(kMsgNaDokumencieEdytuj));
    return {h.data, h.trasa, h.wplacono, h.zatwierdz,
            h.status == QLatin1String(kStatusParagon) ? QString::fromLatin1(kStatusParagon)
                                                      : QString::fromLatin1(kStatusFaktura)};
}

void changeHeader(qint64 numer, const HeaderChange& c) {
    const NoteSettings settings = NoteSettings::read();
    store::Transaction tx;
    const NoteHeader h = requireHeader(numer);
    if (h.wystawiony) throw store::Refusal(msg(kMsgNaDokumencieEdytuj));
    if (h.zatwierdz && settings.approvedLocked) throw store::Refusal(msg(kMsgZatwierdzonegoNie));
    // Approving is refused here, so this function never releases stock; it only takes stock back.
    if (!h.zatwierdz && c.zatwierdz) throw store::Refusal(msg(kMsgZatwierdzPrzezMenu));
    // Differences under 0.005 count as unchanged. Example: 10.00 against 10.004 passes.
    if (!h.zatwierdz && std::fabs(c.wplacono - h.wplacono) >= 0.005)
        throw store::Refusal(msg(kMsgWplataPrzedZatwierdzeniem), u"wplacono"_s);
    // A route typed anew must be on the plan of its day: the route's date once approved, else
    // the working date the approval will take.
    if (settings.trasy && c.trasa != h.trasa) {
        // When routes are not in use, or the route is unchanged, the route is written without a
        // check.
        const QDate day = h.dataTrasy.isValid() ? h.dataTrasy : base::run().dataPracy;
        if (const QString r = routeRefusal(day, c.trasa); !r.isEmpty()) throw store::Refusal(r, u"trasa"_s);
    }
    // Only the approved-to-unapproved change reverses stock; a note that stays approved keeps its
    // release.
    if (h.zatwierdz && !c.zatwierdz) reverseOrRefuse(numer, rows::lines(numer));
    store::exec(u"UPDATE tarn.dok_dowod SET data = :data, trasa = :trasa, wplacono = :wplacono, zatwierdz = :zatwierdz, "
                "status = :status WHERE numer = :numer"_s,
                {{u":data"_s, rows::dateValue(c.data)},
                 {u":trasa"_s, c.trasa},
                 {u":wplacono"_s, c.wplacono},
                 {u":zatwierdz"_s, c.zatwierdz ? 1 : 0},
                 {u":status"_s, c.status.left(1).toUpper() == QLatin1String(kStatusParagon)
                                    ? QString::fromLatin1(kStatusParagon)
                                    : QString::fromLatin1(kStatusFaktura)},
                 {u":numer"_s, numer}});
    tx.commit();
}

// ---- specyfikacja ----------------------------------------------------------------------------

orders::ListQuery specyfikacjaQuery(qint64 numer, const NoteSettings& settings) {
    // sortekran takes precedence over sortlp. id_w breaks ties so rows with equal keys keep a
    // fixed order.
    const QString order = settings.sortekran ? u"nzw_wyrobu, id_w"_s
                          : settings.sortlp  ? u"lp, id_w"_s
                                             : u"tskrot, id_w"_s;
    return {u"SELECT id_w, nr_wyrobu, tskrot, nzw_wyrobu, ilosc, zwrot, suma, cena_n, wrt_n, vat, jm, sww, lp, partia "
            "FROM tarn.poz_dowod WHERE nr_dowodu = :numer ORDER BY "_s +
                order,
            {{u":numer"_s, numer}}};
}

QString specyfikacjaRefusal(const NoteHeader& h, const NoteSettings& settings) {
    // The lock is tested before the invoice, so an approved, locked and invoiced note gets
    // kMsgZatwierdzonegoNie.
    if (h.zatwierdz && settings.approvedLocked) return msg(kMsgZatwierdzonegoNie);
    if (h.wystawiony) return msg(kMsgZafakturowany);
    return {};
}

qint64 addSpecyfikacjaLine(qint64 numer, const QString& indeks, const SavedLineInput& input) {
    // A blank index is refused before any transaction or read.
    if (indeks.trimmed().isEmpty()) throw store::Refusal(msg(kMsgBrakWyrobu));
    const NoteSettings settings = NoteSettings::read();
    store::Transaction tx;
    const NoteHeader h = requireHeader(numer);
    checkSpecyfikacja(h, settings);
    const std::vector<NoteLine> before = rows::lines(numer);
    // Compares the index exactly as typed against the stored lines, so only an identical product
    // code is caught as a duplicate.
    for (const NoteLine& l : before)
        if (l.nrWyrobu == indeks) throw store::Refusal(msg(kMsgPozycjaJuzJest));
    const std::optional<ProductForNote> p = productForNote(indeks);
    if (!p) throw store::Refusal(msg(kMsgBrakWyrobu));
    NoteLine l;
    l.nrWyrobu = p->indeks;
    l.tskrot = p->tkod;
    l.nzwWyrobu = p->nazwa;
    l.sww = p->sww;
    l.vat = p->grPod;
    l.jm = p->jmZ;
    l.tkod = contractorProductCode(h.nrKontr, indeks);
    l.lp = base::NrPozycjiDD(numer);
    priceSpecyfikacjaLine(l, h, input);
    rows::Writer w;
    // insertLine writes the new row key into l, which is the value returned at the end.
    w.insertLine(numer, l);
    if (h.zatwierdz) {
        // The after list is the stored lines plus the new line, so the re-posted release covers
        // the whole note.
        std::vector<NoteLine> after = before;
        after.push_back(l);
        repostRelease(numer, h.data, before, after, settings);
    }
    // retotal runs after every line write, so the header totals include this line.
    retotal(numer, settings);
    tx.commit();
    return l.rowKey;
}

void changeSpecyfikacjaLine(qint64 numer, qint64 rowKey, const SavedLineInput& input) {
    const NoteSettings settings = NoteSettings::read();
    store::Transaction tx;
    const NoteHeader h = requireHeader(numer);
    checkSpecyfikacja(h, settings);
    const std::vector<NoteLine> before = rows::lines(numer);
    std::vector<NoteLine> after = before;
    // The line is priced in place in the copy, so before keeps the old values for the reversal and
    // after holds the new ones.
    auto it = std::find_if(after.begin(), after.end(), [rowKey](const NoteLine& l) { return l.rowKey == rowKey; });
    if (it == after.end()) throw store::Refusal(u"Tej pozycji nie ma już na dowodzie dostawy !!!"_s);
    priceSpecyfikacjaLine(*it, h, input);
    rows::updateLine(numer, *it);
    if (h.zatwierdz) repostRelease(numer, h.data, before, after, settings);
    retotal(numer, settings);
    tx.commit();
}

void deleteSpecyfikacjaLine(qint64 numer, qint64 rowKey) {
    const NoteSettings settings = NoteSettings::read();
    store::Transaction tx;
    const NoteHeader h = requireHeader(numer);
    checkSpecyfikacja(h, settings);
    const std::vector<NoteLine> before = rows::lines(numer);
    std::vector<NoteLine> after;
    for (const NoteLine& l : before)
        if (l.rowKey != rowKey) after.push_back(l);
    // An unchanged size means no line had this row key. Example: five lines and a key that is
    // absent leave five lines, so the change is refused.
    if (after.size() == before.size()) throw store::Refusal(u"Tej pozycji nie ma już na dowodzie dostawy !!!"_s);
    rows::deleteLine(numer, rowKey);
    if (h.zatwierdz) repostRelease(numer, h.data, before, after, settings);
    retotal(numer, settings);
    tx.commit();
}

VatTotals closeSpecyfikacja(qint64 numer) {
    const NoteSettings settings = NoteSettings::read();
    store::Transaction tx;
    // A note on an invoice keeps the totals the invoice was made from: viewing its lines and
    // closing the window changes nothing.
    const NoteHeader h = requireHeader(numer);
    // An invoiced note returns its stored totals without committing; nothing was written.
    if (h.wystawiony || !h.nrFa.trimmed().isEmpty()) return h.totals;
    const VatTotals t = retotal(numer, settings);
    tx.commit();
    return t;
}

int repairTotals(const std::vector<qint64>& numbers) {
    const NoteSettings settings = NoteSettings::read();
    store::Transaction tx;
    int n = 0;
    for (qint64 numer : numbers) {
        // Only notes still present are counted. Example: three numbers with one deleted give 2.
        if (!rows::header(numer)) continue;  // deleted meanwhile by another workstation
        retotal(numer, settings);
        ++n;
    }
    tx.commit();
    return n;
}

bool markNoteInvoiced(qint64 numer, const QString& nrFa) {
    // The WHERE clause refuses a note already invoiced. Exactly one affected row means this call
    // took the note; 0 means it is gone or was taken already.
    QSqlQuery u = store::exec(u"UPDATE tarn.dok_dowod SET nr_fa = :nr, wystawiony = 1, wplacono = wartosc "
                              "WHERE numer = :n AND (wystawiony IS NULL OR wystawiony = 0)"_s,
                              {{u":nr"_s, nrFa}, {u":n"_s, numer}});
    return u.numRowsAffected() == 1;
}

void releaseNoteFromInvoice(qint64 numer, const QString& nrFa, double wplaconoBefore) {
    // The nr_fa condition leaves alone a note that has since been taken by a different invoice.
    store::exec(u"UPDATE tarn.dok_dowod SET wystawiony = 0, nr_fa = '', wplacono = :w WHERE numer = :n AND nr_fa = :nr"_s,
                {{u":w"_s, wplaconoBefore}, {u":n"_s, numer}, {u":nr"_s, nrFa}});
}

void releaseNotesOfInvoice(const QString& nrFa) {
    // wplacono is not restored here; the paid amounts stay as they are.
    store::exec(u"UPDATE tarn.dok_dowod SET wystawiony = 0, nr_fa = '' WHERE nr_fa = :nr"_s, {{u":nr"_s, nrFa}});
}

void moveNotesToInvoice(const QString& fromNrFa, const QString& toNrFa) {
    // Only nr_fa changes, so the notes stay marked invoiced under the new number.
    store::exec(u"UPDATE tarn.dok_dowod SET nr_fa = :o WHERE nr_fa = :m"_s, {{u":o"_s, toNrFa}, {u":m"_s, fromNrFa}});
}

}  // namespace delivery
