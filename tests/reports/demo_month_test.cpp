// The reports over a month of a demo bakery, read as the bakery's accountant reads them: every
// printout written, every report window shown, and the figures that must agree checked against
// each other. Runs only when ROGAL_DEMO_ROOT names an installation holding the demo company
// (rogaldb --root DIR demo DEMO --size medium --year 2026 --days 26); ROGAL_DEMO_FIRM (DEMO),
// ROGAL_DEMO_YEAR (2026) and ROGAL_DEMO_MONTH (1) choose the month, ROGAL_DEMO_OUT the directory
// the printouts are copied to, ROGAL_SHOTS the directory of the windows' pictures.
#include "base/run_state.h"
#include "delivery/forms/note_list.h"
#include "print/printing.h"
#include "reports/accounting_export.h"
#include "reports/commission.h"
#include "reports/document_totals.h"
#include "reports/forms/commands.h"
#include "reports/forms/commission_form.h"
#include "reports/forms/document_totals_form.h"
#include "reports/forms/export_forms.h"
#include "reports/forms/margin_forms.h"
#include "reports/forms/summary_forms.h"
#include "reports/forms/vat_register_form.h"
#include "reports/margin.h"
#include "reports/note_lists.h"
#include "reports/sales_summary.h"
#include "reports/vat_register.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <iostream>

using namespace Qt::StringLiterals;
using namespace reports;

namespace {

// Returns the variable's value, or the fallback when it is unset or empty. For example, an unset
// ROGAL_DEMO_YEAR yields "2026".
QString env(const char* name, const QString& fallback) {
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

// Fixture that points the store at the demo company's year under the given root. It sets a fresh
// administrator run state whose working date is the month's last day and keeps a screen scheme for
// the printouts. Each test skips when the root is not set.
class DemoMonth : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = qEnvironmentVariable("ROGAL_DEMO_ROOT");
        // GTEST_SKIP leaves SetUp at once. TearDown then sees the empty root and does not shut
        // down a database that was never opened.
        if (root_.isEmpty()) GTEST_SKIP() << "ROGAL_DEMO_ROOT is not set";
        const QString firm = env("ROGAL_DEMO_FIRM", u"DEMO"_s);
        const int year = env("ROGAL_DEMO_YEAR", u"2026"_s).toInt();
        const int month = env("ROGAL_DEMO_MONTH", u"1"_s).toInt();
        // For month 1 of 2026, od_ is 1 January. addMonths gives 1 February and one day back gives
        // do_ = 31 January. Month 2 would end on 28 February.
        od_ = QDate(year, month, 1);
        do_ = od_.addMonths(1).addDays(-1);
        out_ = env("ROGAL_DEMO_OUT", QDir::tempPath() + u"/demo_month"_s);
        QDir().mkpath(out_);
        // The root must be set before companyYearDir builds the Tarn alias path, and the alias
        // must be set before the database is opened.
        store::Paths::setRoot(root_);
        store::ModyfikujSciezkeAliasu(store::Alias::Tarn, store::Paths::companyYearDir(firm, year));
        store::Db::open(false);
        // Resetting the whole state first keeps fields set by an earlier test from carrying over.
        base::run() = base::RunState{};
        base::run().firma = firm;
        base::run().rok = year;
        base::run().dataPracy = do_;
        base::run().administrator = true;
        // If several screen schemes exist, the last one read wins.
        for (const print::Scheme& s : print::readSchemes())
            if (s.isScreen()) screen_ = s;
    }
    void TearDown() override {
        // The run state is reset even for a skipped test. The database is shut down only when
        // SetUp got past the skip.
        base::run() = base::RunState{};
        if (!root_.isEmpty()) store::Db::shutdown();
    }

    // Writes the printout and keeps a copy under `name`; returns its lines.
    QStringList print(int kind, const print::Producer& producer, const QString& name) const {
        // Writes the printout to the kind's own path and replaces any earlier copy under out_.
        // QFile::copy does not overwrite an existing file, which is why the remove comes first.
        // The original is then read back.
        const QString path = print::pathOfKind(kind);
        producer({screen_, kind, 1, 1, path});
        QFile::remove(out_ + u"/"_s + name);
        QFile::copy(path, out_ + u"/"_s + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Printouts are read as Latin-1 and split on CRLF, so a trailing line break leaves an
        // empty last element.
        return QString::fromLatin1(f.readAll()).split(u"\r\n"_s);
    }
    // Shows a report window with the month in its two dates and keeps its picture.
    void shot(QWidget* w, const QString& name) const {
        // The first two date edits that findChildren returns are taken as the from and to dates.
        // Windows with fewer than two keep their own dates.
        const QList<QDateEdit*> dates = w->findChildren<QDateEdit*>();
        if (dates.size() >= 2) {
            dates[0]->setDate(od_);
            dates[1]->setDate(do_);
        }
        w->show();
        (void)QTest::qWaitForWindowExposed(w);
        // The window frame must fit a 1366 × 768 screen.
        EXPECT_LE(w->frameGeometry().width(), 1366) << name.toStdString();
        EXPECT_LE(w->frameGeometry().height(), 768) << name.toStdString();
        test_support::shot(w, name);
        w->close();
        // The widget is closed and deleted here, so each caller passes a fresh new one and must
        // not use it afterwards.
        delete w;
    }
    // Converts the query's scalar to a double. A NULL sum over no rows converts to 0.
    static double sum(const QString& sql, const QVariantMap& p) { return store::scalar(sql, p).toDouble(); }
    // Binds both month ends as ISO dates for queries that use :od and :do.
    QVariantMap month() const { return {{u":od"_s, od_.toString(Qt::ISODate)}, {u":do"_s, do_.toString(Qt::ISODate)}}; }

    QString root_, out_;
    QDate od_, do_;
    print::Scheme screen_;
};

// The amount after a caption in a printout line ("| S U M A:|       162.65|").
double amountAfter(const QStringList& lines, const QString& caption) {
    // The first line containing the caption wins. For "| S U M A:|       162.65|", the rest is "
    // 162.65|". Removing the pipes and trimming gives "162.65", and its first space-separated
    // token gives 162.65.
    for (const QString& l : lines)
        if (const qsizetype at = l.indexOf(caption); at >= 0) {
            QString rest = l.mid(at + caption.size());
            rest.remove(u'|');
            return rest.trimmed().section(u' ', 0, 0).toDouble();
        }
    // With no such line, the test is marked failed and NaN is returned, so any EXPECT_NEAR on the
    // result fails too.
    ADD_FAILURE() << "no line with " << caption.toStdString();
    return NAN;
}

// The last amount of the line holding a caption ("wrt.netto:|  ...|   3902263.82|").
double lastAmount(const QStringList& lines, const QString& caption) {
    // Splits the first matching line on '|' and drops empty cells. For "wrt.netto:|  ...|
    // 3902263.82|", the last cell trims to 3902263.82. A line with no cells gives NaN.
    for (const QString& l : lines)
        if (l.contains(caption)) {
            const QStringList cells = l.split(u'|', Qt::SkipEmptyParts);
            return cells.isEmpty() ? NAN : cells.last().trimmed().toDouble();
        }
    ADD_FAILURE() << "no line with " << caption.toStdString();
    return NAN;
}

// The amounts of the "|RAZEM:|" line.
std::vector<double> razem(const QStringList& lines) {
    // Collects, from every RAZEM line, each cell after the 8-character "|RAZEM:|" that parses as a
    // number. Text cells are skipped, and the order is kept.
    std::vector<double> out;
    for (const QString& l : lines)
        if (const qsizetype at = l.indexOf(u"|RAZEM:|"_s); at >= 0)
            for (const QString& cell : l.mid(at + 8).split(u'|', Qt::SkipEmptyParts))
                if (bool ok = false; cell.trimmed().toDouble(&ok), ok) out.push_back(cell.trimmed().toDouble());
    return out;
}

// A totals line reads issue - return = difference.
void expectTotalsAddUp(const QStringList& lines, const char* name) {
    const std::vector<double> t = razem(lines);
    ASSERT_GE(t.size(), 3u) << name;
    // Only the last three numbers are used, so any leading columns on the line do not matter.
    const size_t v = t.size() - 3;  // the three values close the line
    // For example, 500.00 issued less 20.00 returned must give 480.00, within half a cent.
    EXPECT_NEAR(t[v] - t[v + 1], t[v + 2], 0.005) << name;
}

TEST_F(DemoMonth, EveryReportOfTheMonthAgrees) {
    const QVariantMap m = month();
    // Invoices (FA) and corrections (KOR) are counted by issue date only to print them. Nothing is
    // asserted on these counts.
    const int invoices = store::scalar(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE korekta = 'FA' AND data_w >= :od AND data_w <= :do"_s, m).toInt();
    const int corrections = store::scalar(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE korekta = 'KOR' AND data_w >= :od AND data_w <= :do"_s, m).toInt();
    // The register reads the register date.
    const double gross = sum(u"SELECT SUM(wartosc) FROM tarn.dok_fakt WHERE data_r >= :od AND data_r <= :do"_s, m);
    std::cout << "invoices " << invoices << ", corrections " << corrections << ", gross " << gross << "\n";

    // The sales register's total is the invoices' gross total.
    RegisterRequest sales;
    sales.od = od_;
    sales.do_ = do_;
    const QStringList vat = print(kSalesRegisterKind, registerProducer(sales), u"rejestrvat.txt"_s);
    // The register's sum must equal the gross total of dok_fakt over the same register dates,
    // within 0.005.
    EXPECT_NEAR(amountAfter(vat, u"| S U M A:|"_s), gross, 0.005);
    // The purchase register reuses the sales dates. Only its line count is reported.
    RegisterRequest purchases = sales;
    purchases.mode = RegisterMode::Purchases;
    const QStringList zak = print(kPurchaseRegisterKind, registerProducer(purchases), u"rejzakupvat.txt"_s);
    std::cout << "purchase register lines " << zak.size() << "\n";

    // The export of the month: every document balances.
    for (const auto& [mode, name] : {std::pair{ExportMode::Sales, u"eksportFVS.txt"_s}, std::pair{ExportMode::Purchases, u"eksportFVZ.txt"_s},
                                     std::pair{ExportMode::Reports, u"eksportRT.txt"_s}}) {
        ExportOptions o;
        o.again = true;
        // Each export writes into out_. Documents without a configured account are only counted,
        // while unbalanced documents and replaced characters fail the test with their lists.
        const ExportResult r = runExport(mode, documentsForExport(mode, od_, do_), out_ + u"/"_s + name, o);
        std::cout << name.toStdString() << ": " << r.written << " documents, " << r.withoutAccount.size()
                  << " with a posting on an account not configured\n";
        EXPECT_TRUE(r.unbalanced.isEmpty()) << r.unbalanced.join(u"\n"_s).toStdString();
        EXPECT_TRUE(r.replacedCharacters.isEmpty()) << r.replacedCharacters.join(u"\n"_s).toStdString();
    }

    // The sales summaries.
    SummaryRequest s;
    s.od = od_;
    s.do_ = do_;
    for (const auto& [source, name] : {std::pair{SummarySource::Notes, u"zestawDD.txt"_s}, std::pair{SummarySource::Invoices, u"zestawfa.txt"_s},
                                       std::pair{SummarySource::Releases, u"zestawWW.txt"_s}}) {
        s.source = source;
        // Notes and releases share the notes summary kind, and only invoices use their own.
        const QStringList lines = print(source == SummarySource::Invoices ? kSummaryInvoicesKind : kSummaryNotesKind, summaryProducer(s), name);
        // The invoices' net value sold is the register's net total (the demo registers on the issue day).
        if (source == SummarySource::Invoices) EXPECT_NEAR(lastAmount(lines, u"| RAZEM:"_s), lastAmount(vat, u"wrt.netto:"_s), 0.005);
        else expectTotalsAddUp(lines, qPrintable(name));
    }
    // The notes summary is printed again by mass, and its RAZEM line must still add up.
    s.source = SummarySource::Notes;
    s.byMass = true;
    expectTotalsAddUp(print(kSummaryNotesKind, summaryProducer(s), u"zestawDD_masa.txt"_s), "zestawDD_masa");
    expectTotalsAddUp(print(kSummedNotesKind, summedProducer(SummedKind::NotesAndReleases, od_, do_), u"zestSum_dd_ww.txt"_s), "dd+ww");
    expectTotalsAddUp(print(kSummedInvoicesKind, summedProducer(SummedKind::InvoicesAndReleases, od_, do_), u"zestSum_fv_ww.txt"_s),
                      "fv+ww");

    // The document totals of a route's day.
    QSqlQuery r = store::exec(u"SELECT numer, data FROM tarn.trasy WHERE data >= :od AND data <= :do ORDER BY data DESC, numer LIMIT 1"_s, m);
    // Takes the month's latest route day and the lowest route number on it. A month with no route
    // stops the test here.
    ASSERT_TRUE(r.next());
    const int route = r.value(0).toInt();
    const QDate day = QDate::fromString(r.value(1).toString(), Qt::ISODate);
    // Fills the document list with that route's notes and returns the heading that the totals
    // printout uses.
    const RouteHeading heading = listRouteNotes(route, day);
    print(kDocumentTotalsKind, documentTotalsProducer(day, heading), u"sumuj.txt"_s);

    // Margin and profitability.
    print(kMarginKind, marginProducer({od_, do_, {}, {}}), u"zestawM.txt"_s);
    // The profitability printout's totals line must read issue - return = difference, like the
    // summaries.
    expectTotalsAddUp(print(kProfitabilityKind, profitProducer(od_, do_, true), u"rentK.txt"_s), "rentK");

    // Commission: the first driver, the first representative with contractors, the route above.
    const qint64 driver = store::scalar(u"SELECT MIN(kierowca) FROM tarn.trasy WHERE data >= :od AND data <= :do AND kierowca > 0"_s, m).toLongLong();
    const qint64 salesman = store::scalar(u"SELECT MIN(khandl) FROM tarn.kontrhand"_s).toLongLong();
    // The same mode and person pairs drive both the commission printouts and, further down, one
    // commission window per mode.
    const std::pair<CommissionMode, qint64> modes[] = {{CommissionMode::DriverDetailed, driver}, {CommissionMode::DriverBalance, 0},
                                                       {CommissionMode::Salesman, salesman}, {CommissionMode::DriverCommission, driver},
                                                       {CommissionMode::RouteCommission, 0}};
    for (const auto& [mode, person] : modes) {
        // The route number is passed only for the route commission. The other modes get 0.
        CommissionRequest c{mode, od_, do_, person, mode == CommissionMode::RouteCommission ? route : 0};
        // Each commission copy is saved under the kind's standard file name.
        print(commissionKind(mode), commissionProducer(c), print::fileOfKind(commissionKind(mode)));
    }

    // The delivery-note list printouts over the route's notes of that day.
    NoteListRequest n;
    QSqlQuery notes = store::exec(u"SELECT numer FROM tarn.dok_dowod WHERE data = :d AND trasa = :t ORDER BY numer"_s,
                                  {{u":d"_s, day.toString(Qt::ISODate)}, {u":t"_s, route}});
    while (notes.next()) n.notes.push_back(notes.value(0).toLongLong());
    // All four list printouts below use this request, which holds the route's notes of that day in
    // number order.
    n.route = route;
    n.listDate = day;
    print(kNoteListKind, noteListProducer(n), u"ddlista.txt"_s);
    print(kLoadingListKind, loadingListProducer(n), u"zaladunek.txt"_s);
    print(kReleaseListKind, releaseListProducer(n), u"wydawka.txt"_s);
    print(kRouteSettlementKind, routeSettlementProducer(n), u"rozlTrasa.txt"_s);
    // The spreadsheet export's returned text is printed to the console.
    std::cout << exportNotesToSpreadsheet(n, out_ + u"/dd.xlsx"_s).toStdString() << "\n";

    // The windows.
    shot(new TForm32(RegisterMode::Sales), u"TForm32_sprzedaz"_s);
    // Each window gets the month in its first two date edits before its picture is taken.
    shot(new TForm32(RegisterMode::Purchases), u"TForm32_zakup"_s);
    shot(new TForma121(ExportMode::Sales, documentsForExport(ExportMode::Sales, od_, do_)), u"TForma121"_s);
    // The month's lowest-numbered invoice or correction, shown only when the month has one.
    QSqlQuery first = store::exec(u"SELECT numer, korekta FROM tarn.dok_fakt WHERE data_w >= :od AND data_w <= :do ORDER BY numer LIMIT 1"_s, m);
    if (first.next()) shot(new TForma123(first.value(0).toLongLong(), first.value(1).toString()), u"TForma123"_s);
    shot(new TForm24(SummarySource::Notes), u"TForm24_dd"_s);
    shot(new TForm24(SummarySource::Invoices), u"TForm24_fv"_s);
    shot(new TForm24(SummarySource::Releases), u"TForm24_ww"_s);
    shot(new TfSumZest(SummedKind::NotesAndReleases), u"TfSumZest"_s);
    shot(new TfSumZest(SummedKind::InvoicesAndReleases), u"TfSumZest2"_s);
    shot(new TForm45, u"TForm45_demo"_s);
    shot(new TfZestawienieMarzy, u"TfZestawienieMarzy"_s);
    shot(new TForma140, u"TForma140"_s);
    // One commission window per mode. Each picture is named by the mode's integer value.
    for (const auto& [mode, person] : modes) shot(new TForma104(mode), u"TForma104_%1"_s.arg(static_cast<int>(mode)));
    reports::registerCommands();
    shot(new TForm13(nullptr, delivery::ListMode::Approved), u"TForm13"_s);
    ui::withdrawAllForms();
}

}  // namespace
