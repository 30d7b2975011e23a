#include "demo/bakery.h"

#include "demo/generator.h"
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "base/startup_checks.h"
#include "store/transaction.h"

using namespace Qt::StringLiterals;

namespace demo {
namespace gen {

Sizes sizesOf(DemoSize s) {
    switch (s) {
    case DemoSize::Small: return {12, 20, 2, 2, 0, 12, 3, 2, 1, 3, 1, 1, 1};
    case DemoSize::Medium: return {150, 300, 8, 10, 2, kAll, kAll, kAll, kAll, 12, 4, 2, 4};
    case DemoSize::Large: return {600, 1200, 30, 25, 6, kAll, kAll, kAll, kAll, 30, 10, 5, 10};
    }
    return {};
}

Bakery::Bakery(const DemoOptions& options)
    : o(options), r(options.seed), size(sizesOf(options.size)), date(demoRouteDate(options)),
      rok(options.rok != 0 ? options.rok : date.year()) {}

namespace {

void refuseFilled() {
    for (const QString& t : demoTables())
        if (store::scalar(u"SELECT 1 FROM tarn.\"%1\" LIMIT 1"_s.arg(t)).isValid())
            throw store::DbError(kDemoNotEmptyMessage.arg(t));
}

// The numbering row a new company starts with, as the start-up check makes it, in the demo's
// accounting year. The run state is the program's own again afterwards.
void numbering(int rok) {
    base::RunState& state = base::run();
    const int before = state.rok;
    state.rok = rok;
    try {
        base::SprawdzNumerologie({});
    } catch (...) {
        state.rok = before;
        throw;
    }
    state.rok = before;
}

// Routes in use and the VAT register with the 8 % and 23 % rates the demo's products carry; a
// new configuration row starts from the defaults with the bakery's header and accounts.
void configuration(Bakery& b) {
    const QString firma =
        b.o.nazwaFirmy.trimmed().isEmpty() ? u"Piekarnia-Cukiernia „ROGAL” Sp. z o.o."_s : b.o.nazwaFirmy.trimmed();
    Rng local(b.o.seed ^ 0x5eedU);
    b.bakeryNip = nip(local);
    base::Konfig k;
    if (base::hasKonfig()) {
        k.rowKey = base::readKonfig().rowKey;  // only the columns set here are written
    } else {
        k = base::defaultKonfig();
        const auto set = [&k](const QString& column, const QVariant& v) { k.set(column, v); };
        set(u"firma1"_s, fit(firma, 60));
        set(u"firma2"_s, u"ul. Piekarska 12"_s);
        set(u"firma3"_s, u"62-300 Września"_s);
        set(u"firma4"_s, u"NIP: "_s + b.bakeryNip);
        set(u"firma5"_s, u"tel. 61 436 12 00, fax 61 436 12 01"_s);
        set(u"firma6"_s, u"piekarnia@rogal-demo.pl"_s);
        set(u"miasto"_s, u"Września"_s);
        set(u"fatekst"_s, u"Dziękujemy za terminową zapłatę."_s);
    }
    // Every account the accounting export posts to; an existing row keeps the accounts it has.
    const base::Konfig now = base::hasKonfig() ? base::readKonfig() : base::Konfig{};
    const std::pair<const char*, const char*> accounts[] = {
        {"kkn", "201"},      {"kkz", "202"},      {"swg", "702-1"},    {"sm", "731-1"},     {"zm", "301-1"},
        {"so", "731-2"},     {"zo", "301-2"},     {"st", "732-1"},     {"zt", "330-1"},     {"zu", "402-1"},
        {"vatn1", "222-1"},  {"vatkn1", "222-2"}, {"vatn2", "221-1"},  {"vatkn2", "221-2"}, {"k_rb", "131-1"},
        {"k_rk", "101-1"}};
    for (const auto& [column, account] : accounts)
        if (now.text(QLatin1String(column)).trimmed().isEmpty()) k.set(QLatin1String(column), QLatin1String(account));
    k.set(u"trasy"_s, 1);
    k.set(u"vvat"_s, 1);
    base::saveKonfig(k);
    b.konfig = base::readKonfig();
}

}  // namespace
}  // namespace gen

QDate demoRouteDate(const DemoOptions& o) {
    if (o.dataTras.isValid()) return o.dataTras;
    const QDate today = QDate::currentDate();
    return o.rok == 0 || o.rok == today.year() ? today : QDate(o.rok, 1, 2);
}

bool demoSizeFromName(const QString& name, DemoSize* out) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("small")) *out = DemoSize::Small;
    else if (n == QLatin1String("medium")) *out = DemoSize::Medium;
    else if (n == QLatin1String("large")) *out = DemoSize::Large;
    else return false;
    return true;
}

QStringList demoTables() {
    return {u"towary"_s,      u"pkwiu"_s,       u"kontrah"_s,     u"kontrtow"_s,    u"kontrhand"_s,   u"banki"_s,
            u"cennikspec"_s,  u"kierowcy"_s,    u"handlowcy"_s,   u"trasy"_s,       u"trasytmp"_s,    u"ciasta"_s,
            u"poz_rec_c"_s,   u"receptury"_s,   u"poz_rec"_s,     u"zamowienia"_s,  u"zamow_week"_s,  u"zamowienia1"_s,
            u"zamowienia2"_s, u"zamowienia3"_s, u"zamowienia4"_s, u"zamowienia5"_s, u"zamowienia6"_s, u"zamowienia7"_s, u"sur_etyk"_s};
}

DemoSummary fillDemoBakery(const DemoOptions& options) {
    gen::Bakery b(options);
    // Checked under the write lock: two fills of one database cannot both pass. Every step
    // below writes through its subsystem's operations, whose own transactions nest in this one.
    store::Transaction tx;
    gen::refuseFilled();
    gen::numbering(b.rok);
    gen::configuration(b);
    gen::pkwiuDictionary(b);
    gen::rawMaterials(b);
    gen::foodData(b);
    gen::semiProducts(b);
    gen::finishedGoods(b);
    gen::packagingAndGoods(b);
    gen::banks(b);
    gen::people(b);
    gen::routePlan(b);
    gen::contractors(b);
    gen::courses(b);
    gen::salesmenContractors(b);
    gen::baseOrders(b);
    gen::specialPrices(b);
    gen::productCodes(b);
    gen::standingOrders(b);
    b.sum.pozycjeReceptur = store::scalar(u"SELECT COUNT(*) FROM tarn.poz_rec"_s).toInt();
    b.sum.cenySpecjalne = store::scalar(u"SELECT COUNT(*) FROM tarn.cennikspec"_s).toInt();
    tx.commit();
    return b.sum;
}

}  // namespace demo
