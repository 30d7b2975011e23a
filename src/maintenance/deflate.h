#pragma once
// A file deflated for a ZIP entry on several threads at once, and the libzip source that writes
// it into an archive as it is.
//
// The file is cut in pieces of 1 MiB; each piece is deflated at the level given with the 32 KiB
// before it as its dictionary (so matches reach back as far as in one stream) and ends on a byte
// boundary with an empty stored block, the last piece with the final block. The pieces joined are
// one ordinary DEFLATE stream, which any unzip reads; the CRC of the whole is combined from the
// pieces'. The archive's read-back (every entry inflated and its CRC checked) checks the result.
#include <QByteArray>
#include <QString>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

struct zip;
struct zip_source;

namespace maintenance {

struct DeflatedFile {
    std::vector<QByteArray> pieces;  // the stream, in order
    qint64 size = 0;                 // bytes of the file
    qint64 compressedSize = 0;
    quint32 crc = 0;                 // CRC-32 of the file
    std::time_t modified = 0;
};

// Deflates file at level on `threads` threads (at least one); progress(pieces done, pieces) from
// the calling thread. Throws store::DbError.
std::shared_ptr<const DeflatedFile> deflateFile(const QString& file, int level, int threads,
                                                const std::function<void(int done, int pieces)>& progress = {});

// A source for zip_file_add that hands libzip the deflated stream with its sizes and CRC, so that
// libzip stores it without compressing it again. nullptr when libzip refuses (zip_strerror says why).
zip_source* deflatedSource(zip* archive, std::shared_ptr<const DeflatedFile> deflated);

}  // namespace maintenance
