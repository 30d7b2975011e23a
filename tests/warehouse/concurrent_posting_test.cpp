// Two workstations posting to the same product and lots at the same moment: the keys stay
// distinct and consecutive and every running balance stays consistent, because the key, the
// lot balance and the lot number are drawn inside the posting transaction.
#include "ledger_fixture.h"
#include "support/child.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <thread>
#include <map>

using namespace Qt::StringLiterals;

using namespace warehouse;
using namespace ledger_test;

namespace {

const QString kIndeks = u"00500"_s;
constexpr int kPostings = 300;

// A workstation: receipts into lots A and B, issues from them, corrections without a lot and
// now and then a production order consuming first in, first out, with a short pause between
// documents as a user makes. Starts when the file "go" appears; prints how many rows it wrote.
[[maybe_unused]] test_support::ChildMode poster("ledger-poster", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    const QString tag = args.value(1);
    std::printf("READY\n");
    std::fflush(stdout);
    while (!QFileInfo::exists(args.value(0) + u"/go"_s))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    int written = 0;
    for (int i = 0; i < kPostings; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (i % 25 == 24) {
            written += static_cast<int>(aktualizacja_stanow_surowca(kIndeks, 1.5, tag + u"-ZP"_s, kDay).size());
            continue;
        }
        const QString partia = i % 3 == 0 ? u"A"_s : i % 3 == 1 ? u"B"_s : QString();
        Movement m{.typ = typ::ZA, .indeks = kIndeks, .nrdok = tag, .partia = partia, .ilosc = 2, .data = kDay};
        if (i % 4 == 3) {
            m.typ = partia.isEmpty() ? typ::PR : typ::DD;
            m.ilosc = -0.5;
        }
        written += postMovement(m).written ? 1 : 0;
    }
    std::printf("WRITTEN %d\n", written);
    std::fflush(stdout);
    return 0;
});

class ConcurrentPostingTest : public LedgerTest {};

TEST_F(ConcurrentPostingTest, TwoWorkstationsNeverCollide) {
    addProduct(kIndeks, u"S"_s, u"TAK"_s);
    store::Db::shutdown();

    QProcess first;
    QProcess second;
    test_support::startChild(first, u"ledger-poster"_s, {root_.root(), u"W1"_s});
    test_support::startChild(second, u"ledger-poster"_s, {root_.root(), u"W2"_s});
    QByteArray out1;
    QByteArray out2;
    while (!out1.contains("READY") && first.waitForReadyRead(60000)) out1 += first.readAllStandardOutput();
    while (!out2.contains("READY") && second.waitForReadyRead(60000)) out2 += second.readAllStandardOutput();
    ASSERT_TRUE(out1.contains("READY") && out2.contains("READY"));
    QFile go(root_.root() + u"/go"_s);
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(first.waitForFinished(240000));
    ASSERT_TRUE(second.waitForFinished(240000));
    ASSERT_EQ(first.exitCode(), 0);
    ASSERT_EQ(second.exitCode(), 0);
    const auto writtenBy = [](QProcess& p, const QByteArray& before) {
        const QString out = QString::fromLatin1(before + p.readAllStandardOutput());
        return out.section(u"WRITTEN "_s, 1).trimmed().toInt();
    };
    const int written = writtenBy(first, out1) + writtenBy(second, out2);
    ASSERT_GT(written, 2 * kPostings * 9 / 10);

    test_support::openRootInChild(root_.root());
    const auto rows = ledger();
    ASSERT_EQ(static_cast<int>(rows.size()), written);

    // Keys: 1, 2, 3, ... without a gap or a repeat.
    for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i].id, static_cast<qint64>(i + 1));

    // The two workstations really posted at the same time.
    int switches = 0;
    for (size_t i = 1; i < rows.size(); ++i) switches += rows[i].nrdok.left(2) != rows[i - 1].nrdok.left(2);
    EXPECT_GE(switches, 3);

    // Running balances: the product's stock chains from row to row, each lot's balance from
    // its previous row, a row without a lot from the product's previous row; one number per lot.
    double stock = 0;
    double productBalance = 0;
    std::map<QString, double> lotBalance;
    std::map<QString, qint64> lotFifo;
    for (const LedgerRow& r : rows) {
        ASSERT_EQ(r.stanprzed, stock) << "row " << r.id;
        ASSERT_EQ(r.stanpo, roundQuantity(r.stanprzed + r.ilosc)) << "row " << r.id;
        stock = r.stanpo;
        const double expected = roundQuantity((r.partia.isEmpty() ? productBalance : lotBalance[r.partia]) + r.ilosc);
        ASSERT_EQ(r.stanpartii, expected) << "row " << r.id << " lot '" << r.partia.toStdString() << "'";
        productBalance = r.stanpartii;
        if (!r.partia.isEmpty()) {
            lotBalance[r.partia] = r.stanpartii;
            auto [it, fresh] = lotFifo.emplace(r.partia, r.fifo);
            ASSERT_EQ(it->second, r.fifo) << "row " << r.id << " lot " << r.partia.toStdString();
            if (fresh) {
                ASSERT_EQ(r.fifo, static_cast<qint64>(lotFifo.size())) << "row " << r.id;
            }
        }
    }
    EXPECT_EQ(stan(kIndeks), stock);
    EXPECT_EQ(lotFifo.size(), 2u);
}

}  // namespace
