#include "app/input_window.h"

#include "app/description_window.h"
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/picture_view.h"
#include "app/results_window.h"
#include "app/twips.h"
#include "calc/fields.h"
#include "io/datetext.h"
#include "io/reportfile.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace varkel::app {
namespace {

QString qstr(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

struct Place {
    int left, top, width, height;
    QRect rect() const { return twipsRect(left, top, width, height); }
};

// Where a field and its label sit inside their group.
struct FieldPlace {
    std::string_view name;
    int group; // index into the groups Frame1 to Frame4
    Place box;
    Place label;
    bool centred;
};

constexpr Place frame1Label(int top, int width = 1215) {
    return {120, top + 45, width, 255};
}

constexpr std::array<FieldPlace, 16> fieldPlaces = {{
    {"H", 0, {1320, 480, 855, 300}, frame1Label(480), true},
    {"B", 0, {1320, 960, 855, 300}, frame1Label(960), true},
    {"h4", 0, {1320, 1440, 855, 300}, frame1Label(1440), false},
    {"ht", 0, {1320, 1920, 855, 300}, frame1Label(1920), true},
    {"H0", 0, {1320, 2400, 855, 300}, frame1Label(2400), false},
    {"h1", 0, {1320, 2880, 855, 300}, frame1Label(2880, 1335), false},
    {"h2", 0, {1320, 3360, 855, 300}, frame1Label(3360), false},
    {"C1", 0, {1320, 3840, 855, 300}, frame1Label(3840), false},
    {"P1", 1, {2040, 360, 735, 300}, {120, 400, 1815, 255}, false},
    {"R", 1, {2040, 780, 735, 300}, {120, 840, 1815, 255}, false},
    {"D1", 1, {4200, 360, 855, 300}, {3000, 420, 1215, 255}, false},
    {"Hw", 1, {4200, 780, 855, 300}, {3000, 840, 1575, 255}, false},
    {"n1", 2, {2520, 270, 615, 300}, {1800, 330, 735, 255}, false},
    {"a1", 2, {4320, 270, 735, 300}, {3240, 330, 1215, 255}, false},
    {"Hd", 3, {1320, 960, 735, 300}, {120, 1005, 1215, 255}, true},
    {"Kf", 3, {1320, 1440, 735, 300}, {120, 1500, 1215, 255}, true},
}};

constexpr std::array<Place, 4> groupPlaces = {{
    {7680, 0, 2295, 4335},
    {120, 4440, 5175, 1215},
    {120, 5760, 5175, 735},
    {5400, 4440, 2175, 2055},
}};

template <typename W> W* placed(W* widget, const char* name, Place place) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place.rect());
    return widget;
}

QLabel* caption(QWidget* parent, const QString& text, Place place, bool centred = false) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place.rect());
    label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    return label;
}

// An input field with its list of picks. The list opens on the pick that the field shows, or on
// none when its text is no pick: the field's text, not the pick last taken, is its value.
class PickField final : public QComboBox {
  public:
    using QComboBox::QComboBox;

    void showPopup() override {
        QComboBox::showPopup();
        const int shown = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (shown < 0) {
            view()->selectionModel()->clear();
            return;
        }
        const QModelIndex pick = model()->index(shown, modelColumn(), rootModelIndex());
        view()->selectionModel()->setCurrentIndex(pick, QItemSelectionModel::ClearAndSelect);
        view()->scrollTo(pick);
    }
};

QComboBox* inputField(QWidget* group, const FieldPlace& place) {
    const FieldInfo* info = findField(place.name);
    caption(group, qstr(info->label), place.label, place.centred);
    auto* box = new PickField(group);
    box->setObjectName(qstr(place.name));
    box->setGeometry(place.box.rect());
    // Editable through its own line edit rather than setEditable: that would also make the list's
    // window, with its view and scroll bars, for each of the sixteen fields at the start; this
    // way it is made, the same, when the list first opens.
    box->setLineEdit(new QLineEdit(box));
    // A typed text is the field's value as typed: never completed to a pick, never a new pick.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Picking "无" or "否" stands for 0 in both fields of the pair and locks them; "有" or "是" only
// unlocks them.
void optionPair(QRadioButton* on, QRadioButton* off, QComboBox* first, QComboBox* second) {
    QObject::connect(on, &QRadioButton::toggled, first, [=](bool checked) {
        if (!checked) return;
        first->setEnabled(true);
        second->setEnabled(true);
    });
    QObject::connect(off, &QRadioButton::toggled, first, [=](bool checked) {
        if (!checked) return;
        for (QComboBox* box : {first, second}) {
            box->setEditText(QStringLiteral("0"));
            box->setEnabled(false);
        }
    });
}

QString verse() {
    const QStringList lines = {
        QStringLiteral(" 耕犁千亩实千箱， "), QStringLiteral(" 力尽筋疲谁复伤？ "),
        QStringLiteral(" 但得众生皆得饱，"),  QStringLiteral(" 不辞羸病卧残阳。"),
        QStringLiteral("——宋诗《病牛》"),     QStringLiteral("谨以此程序"),
        QStringLiteral("献给默默耕耘的"),     QStringLiteral("结构设计同行"),
    };
    return lines.join(u'\n');
}

// The verse box and the four credit lines are made with the window but hidden, and shown once
// the window has been painted (addLateParts): the verse and two of the credit lines are the only
// things drawn in Kai, a face the rest of the window does not use, and the credit lines shape
// glyphs found nowhere else in it. Hidden, they touch no face: a hidden text box lays out
// nothing and a hidden label measures nothing.
QTextEdit* verseBox(QWidget* parent) {
    auto* box = placed(new QTextEdit(parent), "Text1", {7680, 4560, 2295, 1935});
    box->setVisible(false);
    box->setReadOnly(true);
    box->setFont(face(kaiFace, 11.25));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, QColor(0, 128, 0));
    box->setPalette(colours);
    box->setPlainText(verse());
    return box;
}

void showVerseBox(QTextEdit* box) {
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    // Lines as tall as the face's size and a thin margin: the free face sets its lines wider
    // apart than the one the box was laid out for, and all eight lines must fit.
    box->document()->setDocumentMargin(2);
    QTextBlockFormat lines;
    lines.setAlignment(Qt::AlignHCenter);
    lines.setLineHeight(QFontInfo(box->font()).pixelSize(), QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(lines);
    box->show();
}

QLabel* credit(QWidget* parent, const char* name, const QString& text, int left, int top,
               bool script) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setVisible(false);
    if (script) label->setFont(face(liFace, 12));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(colours);
    label->move(twips(left), twips(top));
    return label;
}

std::array<QLabel*, 4> credits(QWidget* parent) {
    return {
        credit(parent, "LabelAuthor", QStringLiteral("Varkel 开发组"), 1080, 6600, true),
        credit(parent, "LabelMail", QStringLiteral("E-mail: varkel@example.invalid"), 3120, 6600,
               false),
        credit(parent, "LabelEmployer", QStringLiteral("Varkel 结构计算项目组"), 840, 6840, true),
        credit(parent, "LabelPhone", QStringLiteral("电话：从略"), 4320, 6885, false)};
}

// The exit button's own mouse pointer; the default one while its picture is missing.
void exitCursor(QPushButton* button) {
    QSvgRenderer picture(QStringLiteral(":/pictures/exit-cursor.svg"));
    if (!picture.isValid()) return;
    QPixmap pointer(32, 32);
    pointer.fill(Qt::transparent);
    QPainter painter(&pointer);
    picture.render(&painter);
    painter.end();
    button->setCursor(QCursor(pointer, 0, 0));
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left) {
    auto* b = placed(new QPushButton(text, parent), name, {left, 6720, 1200, 375});
    // Enter presses the button that has the focus.
    b->setAutoDefault(true);
    return b;
}

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

const std::array<std::string_view, 16>& InputWindow::pickListOrder() {
    static constexpr std::array<std::string_view, 16> order = {"P1", "a1", "n1", "H0", "ht", "h1",
                                                               "h2", "h4", "C1", "Hd", "H",  "B",
                                                               "Hw", "D1", "R",  "Kf"};
    return order;
}

InputWindow::InputWindow(Dialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Varkel程序V2.2版    2002年7月23日更新"));
    setFont(face(songFace, 9));
    move(twips(765), twips(840));
    setFixedSize(twips(10050), twips(7260));

    auto* sketch = new PictureView(QStringLiteral(":/pictures/sketch.svg"),
                                   Place{120, 120, 7380, 4215}.rect(), this);
    sketch->setObjectName(QStringLiteral("Image1"));
    buildGroups();
    verse_ = verseBox(this);
    credits_ = credits(this);
    buildButtons();
    fillPickLists();
}

InputWindow::~InputWindow() = default;

void InputWindow::buildGroups() {
    std::array<QGroupBox*, 4> groups{};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const QByteArray name = "Frame" + QByteArray::number(int(i) + 1);
        groups[i] = placed(new QGroupBox(this), name.constData(), groupPlaces[i]);
    }
    for (const FieldPlace& place : fieldPlaces) {
        QComboBox* box = inputField(groups[std::size_t(place.group)], place);
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    buildColumnOptions(groups[2]);
    buildGroundWaterOptions(groups[3]);
}

void InputWindow::buildColumnOptions(QWidget* group) {
    caption(group, QStringLiteral("支柱"), {120, 330, 495, 375});
    auto* on =
        placed(new QRadioButton(QStringLiteral("有"), group), "Option1", {600, 300, 495, 255});
    auto* off =
        placed(new QRadioButton(QStringLiteral("无"), group), "Option2", {1200, 300, 495, 255});
    on->setChecked(true);
    optionPair(on, off, field("n1"), field("a1"));
}

void InputWindow::buildGroundWaterOptions(QWidget* group) {
    caption(group, QStringLiteral("地下水位高于底板"), {240, 240, 1575, 255});
    auto* on =
        placed(new QRadioButton(QStringLiteral("是"), group), "Option3", {240, 480, 615, 375});
    auto* off =
        placed(new QRadioButton(QStringLiteral("否"), group), "Option4", {1200, 480, 615, 375});
    on->setChecked(true);
    optionPair(on, off, field("Hd"), field("Kf"));
}

void InputWindow::buildButtons() {
    QPushButton* calc = button(this, "Command1", QStringLiteral("计   算"), 6120);
    calc->setDefault(true);
    connect(calc, &QPushButton::clicked, this, &InputWindow::calculate);
    QPushButton* quit = button(this, "exit", QStringLiteral("退   出"), 7440);
    exitCursor(quit);
    connect(quit, &QPushButton::clicked, this, &InputWindow::exitProgram);
    QPushButton* notes = button(this, "Command2", QStringLiteral("说   明"), 8760);
    connect(notes, &QPushButton::clicked, this, &InputWindow::showDescription);
}

void InputWindow::fillPickLists() {
    for (std::string_view name : pickListOrder())
        for (std::string_view pick : findField(name)->picks)
            field(name)->addItem(qstr(pick));
    // Filling a list puts its first item in the field; the defaults are not always in the list.
    showFieldTexts(Fields{});
}

QComboBox* InputWindow::field(std::string_view name) const {
    return findChild<QComboBox*>(qstr(name));
}

Fields InputWindow::fieldTexts() const {
    Fields fields;
    for (const FieldInfo& info : fieldTable())
        fields.*info.text = field(info.name)->currentText().toStdString();
    return fields;
}

void InputWindow::showFieldTexts(const Fields& fields) {
    for (const FieldInfo& info : fieldTable()) {
        const QString text = QString::fromStdString(fields.*info.text);
        QComboBox* box = field(info.name);
        if (box->currentText() != text) box->setEditText(text);
    }
}

void InputWindow::calculate() {
    const Result<RunOutput> run = io::runToReportFile(fieldTexts(), io::currentDateText());
    if (!run) return refuse(QString::fromStdString(run.error().message), run.error().field);
    showFieldTexts(run->fields);
    if (showReport()) hide();
}

void InputWindow::refuse(const QString& error, std::string_view fieldName) {
    dialogs_.warning(this, QString::fromUtf16(applicationTitle), error);
    if (fieldName.empty()) return;
    if (QComboBox* box = field(fieldName)) {
        box->setFocus(Qt::OtherFocusReason);
        box->lineEdit()->selectAll();
    }
}

bool InputWindow::showReport() {
    if (!results_) {
        results_ = std::make_unique<ResultsWindow>(dialogs_);
        connect(results_.get(), &ResultsWindow::returned, this, &QWidget::show);
    }
    const Result<std::string> path = io::reportFilePath();
    if (auto error = path ? results_->loadReport(QFile::decodeName(path->c_str()))
                          : QString::fromStdString(path.error().message)) {
        dialogs_.warning(this, QString::fromUtf16(applicationTitle), *error);
        return false;
    }
    results_->show();
    return true;
}

void InputWindow::showDescription() {
    if (!description_) {
        description_ = std::make_unique<DescriptionWindow>();
        connect(description_.get(), &DescriptionWindow::confirmed, this, &QWidget::show);
    }
    description_->show();
    hide();
}

void InputWindow::exitProgram() {
    // Hidden, not closed: closing the description window would show this one again.
    for (QWidget* window :
         {static_cast<QWidget*>(results_.get()), static_cast<QWidget*>(description_.get())})
        if (window) window->hide();
    hide();
    QCoreApplication::quit();
}

void InputWindow::paintEvent(QPaintEvent* event) {
    if (!latePartsDue_) {
        latePartsDue_ = true;
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, &InputWindow::addLateParts);
    }
    QWidget::paintEvent(event);
}

void InputWindow::addLateParts() {
    // Only the window manager shows the icon, in the frame and the task list; drawing it from
    // its SVG, and loading the icon plugin that does, can wait for the window.
    setWindowIcon(QIcon(QStringLiteral(":/pictures/input-icon.svg")));
    showVerseBox(verse_);
    for (QLabel* label : credits_) {
        label->adjustSize();
        label->show();
    }
}

bool InputWindow::eventFilter(QObject* watched, QEvent* event) {
    // An editable field takes Enter for itself; here Enter calculates, as everywhere else in the
    // window but on another button.
    if (isEnter(event)) {
        calculate();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InputWindow::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        calculate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InputWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    exitProgram();
}

} // namespace varkel::app
