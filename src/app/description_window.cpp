#include "app/description_window.h"

#include "app/fonts.h"
#include "app/picture_view.h"
#include "app/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace varkel::app {
namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(place);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFont(face(kaiFace, 10.5));
    return l;
}

void addNotes(QWidget* w) {
    label(w, "Label7", QStringLiteral("Varkel程序V2.1版"), twipsRect(1800, 120, 3135, 375))
        ->setFont(face(kaiFace, 9));
    label(w, "Label9", QStringLiteral("一.水池长宽高均为净（内壁到内壁）尺寸；"),
          twipsRect(1800, 840, 4095, 255));
    label(w, "Label1", QStringLiteral("二.本程序由 Varkel 开发组编写，可自由使用；"),
          twipsRect(1800, 1200, 5175, 375));
    label(w, "Label2", QStringLiteral("三.用于矩形水池抗浮验算和荷载计算、池壁内力计算；") + u'\n',
          twipsRect(1800, 1560, 5175, 375));
    label(w, "Label3", QStringLiteral("四.希望能对你有所帮助，但请酌情使用计算结果；"),
          twipsRect(1800, 1920, 5295, 375));
    label(w, "Label4", QStringLiteral("五.欢迎大家提出宝贵意见，我将尽力使其不断完善；"),
          twipsRect(1800, 2280, 5535, 375));
}

void addContact(QWidget* w) {
    auto* line = new QFrame(w);
    line->setObjectName(QStringLiteral("Line1"));
    line->setGeometry(twips(240), twips(3240) - 1, twips(6720 - 240), 2);
    line->setStyleSheet(QStringLiteral("background: black;"));
    label(w, "Label6", QStringLiteral("联系：Varkel 开发组（地址与电话从略）"),
          twipsRect(600, 3360, 5055, 255));
    QFont mail = face(heiFace, 10.5);
    mail.setUnderline(true);
    QLabel* address = label(w, "Label5", QStringLiteral("varkel@example.invalid"),
                            twipsRect(600, 3600, 2535, 255));
    address->setFont(mail);
    // The free face stands taller than the place was made for; its underline must not be cut.
    address->resize(address->width(), std::max(address->height(), address->sizeHint().height()));
}

} // namespace

DescriptionWindow::DescriptionWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Varkel程序说明"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(face(songFace, 12));
    move(twips(2565), twips(2070));
    setFixedSize(twips(8010), twips(4500));

    auto* picture = new PictureView(QStringLiteral(":/pictures/landscape.svg"),
                                    twipsRect(120, 120, 1545, 2700), this);
    picture->setObjectName(QStringLiteral("Image1"));
    addNotes(this);
    addContact(this);

    auto* ok = new QPushButton(QStringLiteral("确    定"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twipsRect(2760, 3960, 1695, 375));
    ok->setFont(face(songFace, 9));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &DescriptionWindow::confirm);
}

void DescriptionWindow::confirm() {
    hide();
    emit confirmed();
}

void DescriptionWindow::closeEvent(QCloseEvent* event) {
    // Closing by the frame confirms, so that the input window does not stay hidden.
    event->accept();
    emit confirmed();
}

} // namespace varkel::app
