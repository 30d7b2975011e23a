/*
 * Writes an order matrix, or a plain list of rows, as an .xlsx workbook through libxlsxwriter.
 * `fill` first groups the positive entries by product and by column key in sorted maps. It then
 * gives each column key a worksheet column in key order and writes the headings, one row per
 * product and a sum column. `saveBeside` reserves a temporary file in the target's directory and
 * lets `Book` own the workbook while a callback fills it. Closing writes the file, which is then
 * renamed over the target. Every library error passes through `check` and becomes a
 * store::DbError, so a failure throws before the rename and the temporary file object removes its
 * file.
 */
#include "print/xlsx_matrix.h"

#include "store/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>
#include <tuple>

using namespace Qt::StringLiterals;

namespace print {

namespace {

// The first data row and column (0-based, as the library counts).
constexpr lxw_row_t kFirstRow = 3;
// Rows 0 to 2 hold the headings and columns 0 to 2 hold the index, code and name, so quantities
// start at row 3, column 3. The same pair also places the frozen panes.
constexpr lxw_col_t kFirstCol = 3;

QString why(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

// Each write goes through here, so the first failed write throws and abandons the whole save;
// `what` names the step or the text being written.
void check(lxw_error e, const QString& what) {
    if (e != LXW_NO_ERROR) throw store::DbError(u"Zapis arkusza (%1): %2"_s.arg(what, why(e)));
}

// Products are ordered by tkod, then indeks, then nazwa. The same index with two different names
// or codes therefore gives two rows.
struct ProductKey {
    QString tkod, indeks, nazwa;
    bool operator<(const ProductKey& o) const {
        return std::tie(tkod, indeks, nazwa) < std::tie(o.tkod, o.indeks, o.nazwa);
    }
};

// Columns are ordered by route, then contractor code, then contractor number. For example,
// (1,"A",5) comes before (1,"B",2), which comes before (2,"A",1).
struct ColumnKey {
    int trasa;
    QString kkod;
    int kontrah;
    bool operator<(const ColumnKey& o) const {
        return std::tie(trasa, kkod, kontrah) < std::tie(o.trasa, o.kkod, o.kontrah);
    }
};

// Owns the workbook until it is closed (closing writes the file).
class Book {
public:
    // workbook_new gives null when it cannot create the file. The path goes through the local
    // file-name encoding.
    explicit Book(const QString& path) : book_(workbook_new(QFile::encodeName(path).constData())) {
        if (!book_) throw store::DbError(u"Nie można utworzyć pliku %1"_s.arg(path));
    }
    // The destructor is reached with a live workbook only when `close()` was not, for instance
    // when filling threw. Closing then writes the unfinished workbook to the temporary name, which
    // saveBeside's temporary file removes.
    ~Book() {
        if (book_) workbook_close(book_);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;
    lxw_workbook* get() const { return book_; }
    // `book_` is cleared before the error is checked, so a failing close throws without the
    // destructor closing the workbook a second time.
    void close() {
        lxw_error e = workbook_close(book_);
        book_ = nullptr;
        check(e, u"zamknięcie"_s);
    }

private:
    lxw_workbook* book_;
};

// Empty text writes nothing and leaves the cell blank. The error label is the first 30 characters
// of the text.
void text(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const QString& s) {
    if (s.isEmpty()) return;
    check(worksheet_write_string(ws, r, c, s.toUtf8().constData(), nullptr), s.left(30));
}

// A worksheet name as a spreadsheet takes it: at most 31 characters, none of []:*?/\ .
QString sheetName(const QString& wanted) {
    // For example, "  Dowody: dostaw " becomes "Dowody dostaw". The result is trimmed again after
    // the cut to 31, because the cut can end on a space. An empty result makes the caller pass
    // null.
    QString s;
    for (QChar c : wanted.trimmed())
        if (!QStringLiteral("[]:*?/\\").contains(c)) s += c;
    return s.left(31).trimmed();
}

void number(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, double v) {
    check(worksheet_write_number(ws, r, c, v, nullptr), u"liczba"_s);
}

void fill(lxw_workbook* book, const OrderMatrix& m) {
    std::map<ProductKey, std::map<ColumnKey, double>> cells;
    std::map<ColumnKey, lxw_col_t> columns;
    for (const MatrixEntry& e : m.entries) {
        // Written as `!(x > 0)` so that zero, negative and NaN quantities are all skipped.
        if (!(e.ilosc > 0)) continue;
        ColumnKey ck{e.column.trasa, e.column.kkod, e.column.kontrah};
        // operator[] creates the product row and the cell on first use, and `+=` adds up repeated
        // entries for the same product and column.
        cells[{e.product.tkod, e.product.indeks, e.product.nazwa}][ck] += e.ilosc;
        columns.emplace(ck, 0);
    }
    // Both limits are checked before anything is written. The two extra columns are the blank gap
    // and the sum column.
    if (kFirstRow + cells.size() > LXW_ROW_MAX)
        throw store::DbError(u"Zestawienie ma więcej wierszy, niż mieści arkusz (%1)"_s.arg(cells.size()));
    if (kFirstCol + columns.size() + 2 > LXW_COL_MAX)
        throw store::DbError(u"Zestawienie ma więcej kolumn, niż mieści arkusz (%1)"_s.arg(columns.size()));

    const QByteArray name = sheetName(m.arkusz).toUtf8();
    // With a null name the library picks its default sheet name.
    lxw_worksheet* ws = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
    if (!ws) throw store::DbError(u"Nie można dodać arkusza"_s);
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd-mm-yyyy");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);

    // An invalid date leaves B1 empty; a valid one is written with a zero time and the
    // day-month-year format.
    if (m.data.isValid()) {
        lxw_datetime dt{m.data.year(), static_cast<uint8_t>(m.data.month()),
                        static_cast<uint8_t>(m.data.day()), 0, 0, 0.0};
        check(worksheet_write_datetime(ws, 0, 1, &dt, dateFormat), u"data"_s);
    }
    text(ws, 0, 0, m.etykieta);
    // The headings of the first three columns and of the two heading rows across.
    check(worksheet_write_string(ws, 0, 2, "Trasa", bold), u"Trasa"_s);
    check(worksheet_write_string(ws, 1, 2, "Kontrahent", bold), u"Kontrahent"_s);
    check(worksheet_write_string(ws, 2, 0, "Indeks", bold), u"Indeks"_s);
    check(worksheet_write_string(ws, 2, 1, "Kod", bold), u"Kod"_s);
    check(worksheet_write_string(ws, 2, 2, "Nazwa wyrobu", bold), u"Nazwa wyrobu"_s);

    // Columns are numbered in ColumnKey order. With three keys they get columns 3, 4 and 5, and
    // sumCol is 3 + 3 + 1 = 7, so column 6 stays empty.
    lxw_col_t col = kFirstCol;
    for (auto& [key, index] : columns) {
        index = col;
        number(ws, 0, col, key.trasa);
        number(ws, 1, col, key.kontrah);
        text(ws, 2, col, key.kkod);
        ++col;
    }
    const lxw_col_t sumCol = static_cast<lxw_col_t>(kFirstCol + columns.size() + 1);
    check(worksheet_write_string(ws, 2, sumCol, "S U M A", bold), u"S U M A"_s);

    lxw_row_t row = kFirstRow;
    for (const auto& [product, byColumn] : cells) {
        text(ws, row, 0, product.indeks);
        text(ws, row, 1, product.tkod);
        text(ws, row, 2, product.nazwa);
        double sum = 0;
        for (const auto& [key, qty] : byColumn) {
            number(ws, row, columns.at(key), qty);
            sum += qty;
        }
        if (sum > 0) number(ws, row, sumCol, sum);
        ++row;
    }
    // Widens the product-name column, C.
    worksheet_set_column(ws, 2, 2, 32, nullptr);
    // Freezes the three heading rows and the three product columns, so they stay in view while
    // scrolling.
    worksheet_freeze_panes(ws, kFirstRow, kFirstCol);
}

}  // namespace

namespace {

// Fills a new workbook in a temporary file beside `path` and renames it over `path` when complete.
void saveBeside(const QString& path, const std::function<void(lxw_workbook*)>& fillBook) {
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw store::DbError(u"Katalog %1 nie istnieje"_s.arg(QDir::toNativeSeparators(target.absolutePath())));
    // A unique name beside the target, on the same file system, so the rename is atomic.
    QTemporaryFile tmp(target.absoluteDir().filePath(u"."_s + target.fileName() + u".XXXXXX"_s));
    if (!tmp.open())
        throw store::DbError(u"Nie można utworzyć pliku w katalogu %1: %2"_s.arg(
            QDir::toNativeSeparators(target.absolutePath()), tmp.errorString()));
    // The temporary file is closed so that the library can reopen it by name. The QTemporaryFile
    // object still holds the name and removes that file if anything below throws.
    const QString tmpName = tmp.fileName();
    tmp.close();
    {
        // The inner scope ends the Book before the rename, so the rename moves a complete, closed
        // file.
        Book book(tmpName);
        fillBook(book.get());
        book.close();
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target. The target's directory was checked
    // above, and the temporary file lies in that same directory.
    std::filesystem::rename(QFile::encodeName(tmpName).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), ec);
    if (ec)
        throw store::DbError(u"Nie można zapisać pliku %1: %2"_s.arg(QDir::toNativeSeparators(path),
                                                                      QString::fromLocal8Bit(ec.message())));
    // The temporary object would otherwise try to remove a name that is now the target's.
    tmp.setAutoRemove(false);
    // A temporary file is made for its owner alone; the workbook is an ordinary file for others too.
    QFile::setPermissions(target.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                         QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
}

}  // namespace

void writeOrderMatrix(const QString& path, const OrderMatrix& matrix) {
    saveBeside(path, [&](lxw_workbook* book) { fill(book, matrix); });
}

// The row count is checked before any file is made. Each row's column count is checked while
// writing, and a throw there abandons the temporary file.
void writeRowsWorkbook(const QString& path, const std::vector<QVariantList>& rows) {
    if (rows.size() > LXW_ROW_MAX) throw store::DbError(u"Za dużo wierszy dla arkusza (%1)"_s.arg(rows.size()));
    saveBeside(path, [&](lxw_workbook* book) {
        lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
        if (!ws) throw store::DbError(u"Nie można dodać arkusza"_s);
        for (size_t r = 0; r < rows.size(); ++r) {
            const QVariantList& row = rows[r];
            if (row.size() > LXW_COL_MAX) throw store::DbError(u"Za dużo kolumn dla arkusza (%1)"_s.arg(row.size()));
            for (qsizetype c = 0; c < row.size(); ++c) {
                const QVariant& v = row.at(c);
                const auto rr = static_cast<lxw_row_t>(r);
                const auto cc = static_cast<lxw_col_t>(c);
                // Null values leave their cell empty.
                if (v.isNull()) continue;
                const int type = v.typeId();
                // Only the five integer and double types become numbers. Every other type, such as
                // bool, date or string, is written as its toString text, and an empty text leaves
                // the cell blank.
                if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double ||
                    type == QMetaType::UInt || type == QMetaType::ULongLong)
                    number(ws, rr, cc, v.toDouble());
                else
                    text(ws, rr, cc, v.toString());
            }
        }
    });
}

}  // namespace print
