// The yardstick for the program's start-up: the least a Qt Widgets program does to show a window
// of the input window's size with Chinese text in it: one label, one line edit and one editable
// combo box, in the input window's face with the same free face standing in for it.
#include "app/startupprobe.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    // As the program maps its Windows face, kept here so that the yardstick stays put.
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("AR PL UMing CN"),
                                                        QStringLiteral("WenQuanYi Zen Hei")});
    QWidget window;
    QFont song(QStringLiteral("宋体"));
    song.setPointSizeF(9);
    window.setFont(song);
    window.setFixedSize(670, 484);
    auto* label = new QLabel(QStringLiteral("池内净长H(mm)"), &window);
    label->setGeometry(520, 35, 81, 17);
    auto* line = new QLineEdit(QStringLiteral("2400"), &window);
    line->setGeometry(600, 32, 57, 20);
    auto* box = new QComboBox(&window);
    box->setEditable(true);
    box->addItems({QStringLiteral("2400"), QStringLiteral("3000")});
    box->setGeometry(600, 64, 57, 20);
    window.show();
    varkel::app::StartupProbe::watch(window, sinceStart);
    return app.exec();
}
