#include "shell/companies.h"

#include "store/errors.h"
#include "store/paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace shell {

QString sprawdzSkrot(const QString& skrot) {
    const QString s = skrot.trimmed();
    static const QRegularExpression forbidden(QStringLiteral(R"([\\/:*?"<>|\x00-\x1F])"));
    static const QRegularExpression reserved(QStringLiteral(R"(^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\..*)?$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (s.isEmpty()) return QStringLiteral("Skrócona nazwa firmy nie może być pusta !!!");
    if (s.contains(forbidden) || s.startsWith(QLatin1Char('.')) || s.endsWith(QLatin1Char('.')) ||
        s.contains(QLatin1String("..")) || s.contains(reserved))
        return QStringLiteral("Skrócona nazwa firmy nazywa katalog bazy danych - nie może zawierać znaków "
                              "\\ / : * ? \" < > |, dwóch kropek, kropki na początku lub końcu ani być nazwą "
                              "zastrzeżoną systemu (CON, PRN, AUX, NUL, COM1, LPT1...) !!!");
    return {};
}

bool WgrajNowaFirme(const QString& skrot, int rok, const Progress& progress) {
    const QString err = sprawdzSkrot(skrot);
    if (!err.isEmpty()) throw store::DbError(err);
    const QString companyDir = store::Paths::bazaRoot() + QLatin1Char('/') + skrot.trimmed();
    const QString yearDir = store::Paths::companyYearDir(skrot.trimmed(), rok);
    QDir d;
    d.mkpath(companyDir);
    if (d.exists(yearDir)) return false;
    d.mkpath(yearDir);
    const QDir src(store::Paths::install());
    const QStringList files = src.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const int last = static_cast<int>(files.size()) - 1;
    for (int i = 0; i < files.size(); ++i) {
        if (progress) progress(i, last);
        QFile::copy(src.filePath(files.at(i)), yearDir + QLatin1Char('/') + files.at(i));
    }
    return true;
}

}  // namespace shell
