#pragma once
// The installation the document benchmarks run on: a fresh root with the medium demo bakery of
// 2026, its routes laid out for the day measured.
#include "demo/bakery.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"

#include <QDate>
#include <QString>

namespace bench {

struct DemoRoot {
    demo::DemoOptions options;
    demo::DemoSummary summary;
};

// A fresh root with company DEMO's database of 2026 opened (created blank), as the benchmarks
// that lay down their own data start.
inline void openDemoCompany(const QString& root) {
    store::Paths::setRoot(root);
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, store::Paths::companyYearDir(QStringLiteral("DEMO"), 2026));
    store::Db::open(true);
    store::Db::attach(store::Alias::Tarn, true);
}

inline DemoRoot openMediumDemo(const QString& root, const QDate& day) {
    openDemoCompany(root);
    DemoRoot r;
    r.options.size = demo::DemoSize::Medium;
    r.options.rok = 2026;
    r.options.dataTras = day;
    r.summary = demo::fillDemoBakery(r.options);
    return r;
}

}  // namespace bench
