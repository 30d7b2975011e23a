// Sending a month of e-invoices through the tests' stand-in of the national system: 1,000 invoices
// in one batch session. The client's own processor time (packing, encryption, hashes, the states
// and receipts kept) must stay under 5 ms an invoice, and the whole run (login, open, upload,
// close, statuses, receipts) under 3 times the stand-in's own processing of the same package.
// Then one invoice through an online session, from the call to the stored number: the client's
// share under 50 ms. Prints the figures; exits 1 when a limit is missed.
#include "invoices/ksef_schema.h"
#include "demo_root.h"
#include "invoices/ksef_store.h"
#include "ksef/ksef_standin.h"
#include "ksef/sender.h"
#include "ksef_month.h"
#include "store/aliases.h"
#include "store/paths.h"
#include "timing.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

constexpr int kInvoices = 1000;
constexpr char kToken[] = "20260301-EC-0000000001-0000000001-01|nip-5260250995|ab";

// Processor time of the calling thread: the client's, as the stand-in answers from threads of its own.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::openDemoCompany(dir.path());
    const QDate first(2026, 3, 1);
    base::run().dataPracy = first;
    base::run().rok = 2026;
    base::run().firma = u"DEMO"_s;
    ksef_month::setUp(first, kInvoices + 1);
    const QDate last = first.addDays(27);
    // The XML of each invoice is made beforehand (as when the invoices were issued).
    const std::vector<invoices::ksef::DocumentRef> docs = invoices::ksef::documentsOfPeriod(first, last);
    for (const invoices::ksef::DocumentRef& d : docs) invoices::ksef::makeEInvoice(d.numer, d.korekta);
    (void)invoices::ksef::validateUpo("<x/>");

    ksef_test::StandIn standIn;
    standIn.addToken(u"5260250995"_s, QString::fromLatin1(kToken));
    ksef::SendSettings s;
    s.endpoint.baseUrl = standIn.baseUrl();
    s.endpoint.caFile = standIn.caFile();
    s.endpoint.pollPauseMs = 20;
    s.nip = u"5260250995"_s;
    s.token = QString::fromLatin1(kToken);

    // The last invoice is kept back for the online session.
    const invoices::ksef::DocumentRef single = docs.back();
    store::exec(u"UPDATE tarn.dok_fakt SET data_w = :d WHERE numer = :n"_s, {{u":d"_s, last.addDays(1).toString(Qt::ISODate)}, {u":n"_s, single.numer}});

    QElapsedTimer t;
    t.start();
    const double c0 = threadCpuMs();
    const std::vector<ksef::SendResult> results = ksef::sendPeriod(s, first, last);
    const double batchCpu = threadCpuMs() - c0;
    const double batchWall = bench::ms(t);
    const double standInMs = standIn.busyMs();
    int numbered = 0;
    for (const ksef::SendResult& r : results) numbered += r.numbered() ? 1 : 0;

    const double c1 = threadCpuMs();
    QElapsedTimer o;
    o.start();
    const ksef::SendResult one = ksef::sendOne(s, single.numer, single.korekta);
    const double onlineCpu = threadCpuMs() - c1;
    const double onlineWall = bench::ms(o);

    const double perInvoice = batchCpu / static_cast<double>(results.size());
    std::printf("sesja wsadowa: %zu faktur, z numerem %d; procesor klienta %.1f ms (%.2f ms na fakturę, limit 5), "
                "cały przebieg %.1f ms, praca zastępnika KSeF %.1f ms (stosunek %.2f, limit 3)\n",
                results.size(), numbered, batchCpu, perInvoice, batchWall, standInMs, batchWall / standInMs);
    std::printf("sesja interaktywna: jedna faktura %s; procesor klienta %.1f ms (limit 50), cały przebieg %.1f ms\n",
                one.numbered() ? "z numerem" : "BEZ NUMERU", onlineCpu, onlineWall);
    store::Db::shutdown();
    const bool ok = numbered == static_cast<int>(results.size()) && results.size() == static_cast<size_t>(kInvoices) &&
                    perInvoice < 5 && batchWall < 3 * standInMs && one.numbered() && onlineCpu < 50;
    if (!ok) std::printf("LIMIT PRZEKROCZONY\n");
    return ok ? 0 : 1;
}
