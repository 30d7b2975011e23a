// rogalnia: the bakery office program.
#include "store/connection.h"
#include "store/paths.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rogal"));
    store::Paths::initFromArguments(QApplication::arguments());
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Rogal"));
    auto* label = new QLabel(QStringLiteral("Rogal - oprogramowanie dla piekarń i cukierni"), &w);
    label->setAlignment(Qt::AlignCenter);
    w.setCentralWidget(label);
    w.showMaximized();
    return QApplication::exec();
}
