// The database deflated on several threads is one ordinary DEFLATE stream: an archive holding it
// is read back byte for byte by unzip, with the CRC of the whole file, for a file of many pieces
// (one not a whole number of pieces), an empty file and a file smaller than a piece.
#include "maintenance/deflate.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

// Rows of a table as a database holds them: repeating text with changing numbers, and a stretch
// of random bytes that does not compress.
QByteArray tableLike(qsizetype size) {
    QByteArray out;
    QRandomGenerator rng(7);
    while (out.size() < size) {
        out += u"Chleb razowy %1 kg;cena %2;VAT 5;"_s.arg(rng.bounded(1000)).arg(rng.bounded(10000)).toUtf8();
        if (out.size() % 100000 < 40)
            for (int i = 0; i < 5000; ++i) out += static_cast<char>(rng.bounded(256));
    }
    out.resize(size);
    return out;
}

TEST(ParallelDeflate, AnArchiveOfTheDeflatedFileReadsBackByteForByte) {
    for (const qsizetype size : {qsizetype(3 * 1048576 + 12345), qsizetype(0), qsizetype(70000)}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QByteArray data = tableLike(size);
        const QString file = dir.filePath(u"baza.sqlite"_s);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
        const auto d = maintenance::deflateFile(file, 6, 3);
        EXPECT_EQ(d->size, size);
        EXPECT_EQ(d->crc, static_cast<quint32>(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()),
                                                     static_cast<uInt>(data.size()))));
        if (size > 1048576) {
            EXPECT_LT(d->compressedSize, size / 2);
        }

        const QString archive = dir.filePath(u"a.zip"_s);
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_EXCL, &err);
        ASSERT_NE(z, nullptr);
        zip_source_t* src = maintenance::deflatedSource(z, d);
        ASSERT_NE(src, nullptr);
        const zip_int64_t at = zip_file_add(z, "baza.sqlite", src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(at, 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 6);
        ASSERT_EQ(zip_close(z), 0) << zip_strerror(z);
        // Stored as handed over, not compressed a second time.
        EXPECT_LE(QFileInfo(archive).size(), d->compressedSize + 200);

        QProcess unzip;
        unzip.start(u"unzip"_s, {u"-p"_s, archive, u"baza.sqlite"_s});
        ASSERT_TRUE(unzip.waitForFinished(60000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().constData();
        const QByteArray back = unzip.readAllStandardOutput();
        EXPECT_EQ(back.size(), data.size());
        EXPECT_TRUE(back == data);
    }
}

}  // namespace
