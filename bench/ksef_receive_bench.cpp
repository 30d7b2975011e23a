// Receiving suppliers' invoices through the tests' stand-in of the national system: 1,000 new
// invoices synchronised (in export packages) with the client's own processor time under 5 ms an
// invoice; the inbox of a year (12,000 invoices) opened under 300 ms; an invoice of 40 lines,
// every line matched by what was remembered, taken into a purchase under 100 ms. Prints the
// figures; exits 1 when a limit is missed.
#include "demo_root.h"
#include "ksef/forms/receive_forms.h"
#include "ksef/ksef_standin.h"
#include "ksef/receive.h"
#include "ksef/receive_purchase.h"
#include "ksef/standin_receive.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "timing.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// The inbox target is 12,000 rows, built from the 1,000 synchronised invoices plus 11 copies of
// them.
constexpr int kInvoices = 1000;
constexpr int kYear = 12000;
constexpr char kToken[] = "20260301-EC-0000000001-0000000001-01|nip-5260250995|ab";
// This supplier NIP goes on every generated invoice and on the MLYN contractor row, which is how
// received invoices meet their supplier.
constexpr char kMill[] = "7770001128";

// Only the calling thread's processor time is counted, so work done on other threads stays out of
// the per-invoice figure.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Line i gets name 'Surowiec i+1', code 'S i+1', unit kg and 5 % on odd i (23 % on even). Its last
// field, 'P-n-i', differs for every invoice and line.
ksef_test::SupplierInvoice invoice(int n, int lines) {
    ksef_test::SupplierInvoice inv;
    inv.sellerNip = QString::fromLatin1(kMill);
    inv.number = u"FV %1/2026"_s.arg(n);
    inv.issueDate = QDate(2026, 3, 2);
    for (int i = 0; i < lines; ++i)
        inv.lines.push_back({u"Surowiec %1"_s.arg(i + 1), u"S%1"_s.arg(i + 1), {}, u"kg"_s, 10.0 + i, 1.5 + i / 10.0, 0,
                             i % 2 ? u"5"_s : u"23"_s, false, u"P-%1-%2"_s.arg(n).arg(i)});
    return inv;
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform must be set before QApplication is constructed, because the inbox
    // window is really shown later.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::openDemoCompany(dir.path());
    base::run().dataPracy = QDate(2026, 3, 2);
    base::run().rok = 2026;
    base::run().firma = u"DEMO"_s;

    ksef_test::StandIn standIn;
    standIn.addToken(u"5260250995"_s, QString::fromLatin1(kToken));
    ksef_test::ReceiveStandIn receive(standIn);
    for (int i = 0; i < kInvoices; ++i) receive.add(ksef_test::supplierXml(invoice(i + 1, 3)));
    ksef::SendSettings s;
    s.endpoint.baseUrl = standIn.baseUrl();
    s.endpoint.caFile = standIn.caFile();
    s.endpoint.pollPauseMs = 20;
    s.nip = u"5260250995"_s;
    s.token = QString::fromLatin1(kToken);

    QElapsedTimer t;
    t.start();
    const double c0 = threadCpuMs();
    const ksef::SyncResult r = ksef::synchronise(s, 2026);
    const double syncCpu = threadCpuMs() - c0;
    const double syncWall = bench::ms(t);
    // Processor time is divided by 1,000, not by the number stored.
    const double perInvoice = syncCpu / kInvoices;
    std::printf("synchronizacja: %d nowych faktur, zapisanych %d (%s); procesor klienta %.1f ms (%.2f ms na fakturę, limit 5), "
                "cały przebieg %.1f ms\n",
                r.found, r.stored, r.viaExport ? "paczki eksportu" : "pojedynczo", syncCpu, perInvoice, syncWall);

    // A year of invoices in the inbox: the thousand fetched, copied under other numbers.
    for (int copy = 1; copy < kYear / kInvoices; ++copy)
        store::exec(u"INSERT INTO tarn.ksef_odebrane (nr_ksef, xml, skrot, nip_spr, nazwa_spr, numer, data_wyst, data_przyj, waluta, "
                    "rodzaj, netto, vat, brutto, nr_kor, stan, powod, pozycja_r, pobrano) SELECT substr(nr_ksef, 1, 20) || :c || "
                    "substr(nr_ksef, 23), xml, skrot, nip_spr, nazwa_spr, numer || '/' || :c, date(data_wyst, '+' || (id_w % 300) || ' days'), "
                    "data_przyj, waluta, rodzaj, netto, vat, brutto, nr_kor, stan, powod, pozycja_r, pobrano FROM tarn.ksef_odebrane "
                    "WHERE id_w <= :n"_s,
                    {{u":c"_s, QString::number(160 + copy, 16).toUpper()}, {u":n"_s, kInvoices}});
    // Each copy rewrites characters 21–22 of nr_ksef as 160 + copy in upper-case hex (copy 1 gives
    // 'A1'), so the KSeF numbers stay distinct. The pass check requires exactly 12,000 rows.
    const qint64 inInbox = store::scalar(u"SELECT COUNT(*) FROM tarn.ksef_odebrane"_s).toLongLong();
    // Each run creates, shows and deletes the inbox window, with one round of event processing so
    // its first display happens inside the measurement.
    const double open = bench::bestOf(3, [] {
        auto* f = new ksef::forms::TfKsefOdebrane(nullptr);
        f->show();
        QApplication::processEvents();
        delete f;
    });
    std::printf("skrzynka faktur zakupu: %lld faktur, otwarcie okna %.1f ms (limit 300)\n", static_cast<long long>(inInbox), open);

    // An invoice of 40 lines: the products, the supplier and what was remembered from the first.
    for (int i = 0; i < 40; ++i)
        store::exec(u"INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, jm, gr_pod, stany, stan) VALUES (:i, 'S', :k, :n, 'kg', "
                    ":g, 'TAK', 0)"_s,
                    {{u":i"_s, QString::number(60001 + i)}, {u":k"_s, u"SUR%1"_s.arg(i + 1)}, {u":n"_s, u"Surowiec %1"_s.arg(i + 1)},
                     {u":g"_s, i % 2 ? u"5"_s : u"23"_s}});
    // This supplier has the NIP the 40-line invoices carry.
    store::exec(u"INSERT INTO tarn.kontrah (numer, kkod, nazwa1, nip, dostawca, aktywny, wlasny) VALUES (9001, 'MLYN', "
                "'Młyn Zbożowy', '7770001128', 1, 1, 1)"_s);
    // A numbering row is added only when none exists.
    if (store::scalar(u"SELECT COUNT(*) FROM tarn.numery"_s).toLongLong() == 0)
        store::exec(u"INSERT INTO tarn.numery (zakup, kontr, rok) VALUES (1, 9100, '2026')"_s);
    std::vector<QString> forty;
    // Six 40-line invoices are queued: one to teach the product matches, one to inspect for
    // matches, and five for timing. The inspected one is also the first timed.
    for (int i = 0; i < 6; ++i) forty.push_back(receive.add(ksef_test::supplierXml(invoice(5000 + i, 40))));
    ksef::synchronise(s, 2026);
    // Only the first takeover picks product 60001 + i for each line by hand. Later takeovers
    // depend on what that one left remembered. Every purchase line gets opakowanie 'dobry' before
    // it is taken.
    auto take = [&](const QString& k, bool first) {
        ksef::TakeDraft d = ksef::prepareTakeover(k);
        if (first)
            for (size_t i = 0; i < d.lines.size(); ++i) ksef::chooseProduct(d, i, QString::number(60001 + static_cast<int>(i)));
        warehouse::Purchase p = ksef::purchaseOf(d, QDate(2026, 3, 2));
        for (warehouse::PurchaseLine& l : p.lines) l.opakowanie = u"dobry"_s;
        return ksef::takeIntoPurchase(d, p, u"bench"_s, QDate(2026, 3, 2), true);
    };
    take(forty[0], true);
    size_t next = 1;
    int matched = 0;
    {
        const ksef::TakeDraft d = ksef::prepareTakeover(forty[1]);
        // A line counts as matched only when matchedBy is "indeks". The pass check needs all 40.
        for (const ksef::TakeLine& l : d.lines) matched += l.matchedBy == u"indeks"_s ? 1 : 0;
    }
    // next starts at 1, so the five timed runs take invoices 2 to 6 and never repeat one.
    const double takeMs = bench::bestOf(5, [&] { take(forty[next++], false); });
    std::printf("faktura 40 pozycji do zakupu: dopasowane z pamięci %d z 40, %.1f ms (limit 100)\n", matched, takeMs);

    store::Db::shutdown();
    // Every received invoice must be stored, and each limit and the full 40-line match must hold,
    // for exit 0.
    const bool ok = r.stored == kInvoices && perInvoice < 5 && inInbox == kYear && open < 300 && matched == 40 && takeMs < 100;
    if (!ok) std::printf("LIMIT PRZEKROCZONY\n");
    return ok ? 0 : 1;
}
