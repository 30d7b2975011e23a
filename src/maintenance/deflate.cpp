/*
 * Compresses a file into raw deflate data in pieces of 1 MiB across several threads, and hands the
 * result to libzip as an entry source. Each piece is primed with up to 32 KiB of the data before
 * it and ends with a sync flush, and only the last piece finishes the stream, so the pieces joined
 * in order form one deflate stream. Each piece's CRC-32 is computed separately and the CRCs are
 * joined with crc32_combine. deflatedSource wraps the finished DeflatedFile so that libzip reads
 * the pieces in order and gets the sizes, CRC and method from it.
 */
#include "maintenance/deflate.h"

#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <zip.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace maintenance {
namespace {

// 32768 bytes is deflate's largest back-reference distance, so a dictionary of that size lets a
// piece refer back across its start as an unbroken stream would.
constexpr qint64 kPiece = 1 << 20;
constexpr qint64 kWindow = 32768;

// Deflates one piece into out; throws DbError.
void deflatePiece(z_stream& s, const uchar* data, qint64 start, qint64 length, bool last, QByteArray& out) {
    // Each thread reuses one z_stream for all of its pieces; the first piece has no data before it
    // and gets no dictionary.
    if (deflateReset(&s) != Z_OK) throw store::DbError(u"Błąd kompresji (deflateReset)"_s);
    if (start > 0) {
        const qint64 dict = std::min(kWindow, start);
        if (deflateSetDictionary(&s, data + start - dict, static_cast<uInt>(dict)) != Z_OK)
            throw store::DbError(u"Błąd kompresji (deflateSetDictionary)"_s);
    }
    // deflateBound plus 64 bytes of room for the flush marker; the loop doubles the buffer if even
    // that is short.
    out.resize(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(length)) + 64));
    s.next_in = const_cast<Bytef*>(data + start);
    s.avail_in = static_cast<uInt>(length);
    qsizetype produced = 0;
    for (;;) {
        s.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        s.avail_out = static_cast<uInt>(out.size() - produced);
        // Z_SYNC_FLUSH ends a piece on a byte boundary without ending the stream, so the next
        // piece can follow it directly; only the last piece uses Z_FINISH.
        const int rc = deflate(&s, last ? Z_FINISH : Z_SYNC_FLUSH);
        produced = out.size() - static_cast<qsizetype>(s.avail_out);
        if (last ? rc == Z_STREAM_END : (rc == Z_OK && s.avail_in == 0 && s.avail_out > 0)) break;
        if (!last && rc == Z_BUF_ERROR && s.avail_in == 0 && s.avail_out > 0) break;  // flushed by the call before
        if (rc != Z_OK && rc != Z_BUF_ERROR) throw store::DbError(u"Błąd kompresji (%1)"_s.arg(rc));
        // next_out resumes at produced, so output already written stays in place.
        out.resize(out.size() * 2);
    }
    out.resize(produced);
}

// State of one libzip source: the shared pointer keeps the pieces alive while libzip holds the
// source, and piece and offset are the read cursor.
struct Source {
    std::shared_ptr<const DeflatedFile> d;
    size_t piece = 0;
    qsizetype offset = 0;
    zip_error_t error;
};

zip_int64_t sourceCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* s = static_cast<Source*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Opening rewinds the cursor, so the source can be read again from the start.
        s->piece = 0;
        s->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        zip_uint64_t done = 0;
        auto* to = static_cast<char*>(data);
        // Copies across piece boundaries until len is filled or the pieces run out: with 30 bytes
        // left in a piece and len 100, 30 come from it and 70 from the next; 0 is returned at the
        // end.
        while (done < len && s->piece < s->d->pieces.size()) {
            const QByteArray& p = s->d->pieces[s->piece];
            const zip_uint64_t n = std::min<zip_uint64_t>(len - done, static_cast<zip_uint64_t>(p.size() - s->offset));
            std::memcpy(to + done, p.constData() + s->offset, n);
            done += n;
            s->offset += static_cast<qsizetype>(n);
            if (s->offset == p.size()) {
                ++s->piece;
                s->offset = 0;
            }
        }
        return static_cast<zip_int64_t>(done);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // Reports the precomputed sizes, CRC, method and time.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        st->size = static_cast<zip_uint64_t>(s->d->size);
        st->comp_size = static_cast<zip_uint64_t>(s->d->compressedSize);
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = s->d->crc;
        st->mtime = s->d->modified;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s->error);
        // libzip frees the source through this command, which is the only place the state is
        // deleted once the source exists.
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        // Any other command is refused.
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

}  // namespace

std::shared_ptr<const DeflatedFile> deflateFile(const QString& file, int level, int threads,
                                                const std::function<void(int, int)>& progress) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw store::DbError(u"Nie można odczytać pliku %1: %2"_s.arg(QDir::toNativeSeparators(file), f.errorString()));
    auto out = std::make_shared<DeflatedFile>();
    out->size = f.size();
    out->modified = QFileInfo(f).lastModified().toSecsSinceEpoch();
    const uchar* data = nullptr;
    QByteArray empty;
    // The whole file is memory-mapped; an empty file points at an empty QByteArray's data instead.
    if (out->size > 0) {
        data = f.map(0, out->size);
        if (!data)
            throw store::DbError(u"Nie można odczytać pliku %1: %2"_s.arg(QDir::toNativeSeparators(file), f.errorString()));
    } else {
        data = reinterpret_cast<const uchar*>(empty.constData());
    }
    // Rounded up, at least 1: 2.5 MiB gives 3 pieces, and an empty file one empty last piece,
    // which still yields a finished stream.
    const int pieces = static_cast<int>(std::max<qint64>(1, (out->size + kPiece - 1) / kPiece));
    out->pieces.resize(static_cast<size_t>(pieces));
    std::vector<quint32> crcs(static_cast<size_t>(pieces));
    // next hands out piece indexes, and done counts finished pieces for progress.
    std::atomic<int> next{0}, done{0};
    std::mutex failure;
    QString error;
    std::exception_ptr thrown;

    const auto work = [&](bool reports) {
        z_stream s{};
        // -MAX_WBITS selects raw deflate with no header or trailer, as a ZIP entry stores it.
        if (deflateInit2(&s, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            const std::lock_guard<std::mutex> l(failure);
            error = u"Błąd kompresji (deflateInit2)"_s;
            // Setting next to pieces makes every thread stop at its next claim.
            next = pieces;
            return;
        }
        for (int i; (i = next++) < pieces;) {
            const qint64 start = static_cast<qint64>(i) * kPiece;
            const qint64 length = std::min(kPiece, out->size - start);
            try {
                deflatePiece(s, data, start, length, i == pieces - 1, out->pieces[static_cast<size_t>(i)]);
            } catch (const store::DbError& e) {
                const std::lock_guard<std::mutex> l(failure);
                error = e.message();
                next = pieces;
                break;
            }
            // The CRC is taken per piece from the mapped data, in any order; the pieces are
            // combined in order below.
            crcs[static_cast<size_t>(i)] = static_cast<quint32>(crc32(0L, data + start, static_cast<uInt>(length)));
            ++done;
            // Only the calling thread reports, so progress is never called from a helper.
            if (!reports || !progress) continue;
            try {
                progress(done, pieces);
            } catch (...) {  // the helpers stop at their next piece and are joined first
                const std::lock_guard<std::mutex> l(failure);
                thrown = std::current_exception();
                next = pieces;
                break;
            }
        }
        deflateEnd(&s);
    };
    std::vector<std::thread> helpers;
    // threads - 1 helpers, never more than pieces - 1, since the calling thread works too: 4
    // threads and 2 pieces give 1 helper.
    for (int t = 1; t < std::min(threads, pieces); ++t) helpers.emplace_back(work, false);
    work(true);
    for (std::thread& t : helpers) t.join();
    // An exception from progress is rethrown ahead of any compression error.
    if (thrown) std::rethrow_exception(thrown);
    if (!error.isEmpty()) throw store::DbError(u"Plik %1: %2"_s.arg(QDir::toNativeSeparators(file), error));

    uLong crc = crc32(0L, Z_NULL, 0);
    for (int i = 0; i < pieces; ++i) {
        const qint64 length = std::min(kPiece, out->size - static_cast<qint64>(i) * kPiece);
        // crc32_combine needs each piece's uncompressed length, recomputed as in the workers.
        crc = crc32_combine(crc, crcs[static_cast<size_t>(i)], static_cast<z_off_t>(length));
        out->compressedSize += out->pieces[static_cast<size_t>(i)].size();
    }
    out->crc = static_cast<quint32>(crc);
    if (progress) progress(pieces, pieces);
    return out;
}

// If libzip cannot create the source, the state is freed here and null is returned for the caller
// to report.
zip_source* deflatedSource(zip* archive, std::shared_ptr<const DeflatedFile> deflated) {
    auto* s = new Source{std::move(deflated), 0, 0, {}};
    zip_error_init(&s->error);
    zip_source_t* src = zip_source_function(archive, sourceCallback, s);
    if (!src) {
        zip_error_fini(&s->error);
        delete s;
    }
    return src;
}

}  // namespace maintenance
