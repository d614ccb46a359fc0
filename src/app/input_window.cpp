#include "app/input_window.h"

#include "app/description_window.h"
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/input_form.h"
#include "app/picture_view.h"
#include "app/project_dialog.h"
#include "app/qstr.h"
#include "app/results_window.h"
#include "app/twips.h"
#include "app/user_settings.h"
#include "app/verdict_strip.h"
#include "calc/fields.h"
#include "io/datetext.h"
#include "io/reportfile.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <utility>

namespace varkel::app {
namespace {

// A refused run's message box is titled with what kept the run from its book: a field or a
// setting that does not read, a computation that broke off, or the report file.
QString refusalTitle(const Error& error) {
    if (!error.field.empty()) return QStringLiteral("输入错误");
    if (!error.quantity.empty()) return QStringLiteral("计算中断");
    return QStringLiteral("无法写入报告文件");
}

const QString windowCaption = QString::fromUtf16(form::caption);
const QString inputSuffix = QStringLiteral("varkel");

std::filesystem::path nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The one local .varkel file that is being dragged, if that is what is being dragged.
std::optional<QString> draggedInputFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return std::nullopt;
    const QString path = urls.constFirst().toLocalFile();
    if (QFileInfo(path).suffix().compare(inputSuffix, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return path;
}

using form::Place;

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

// What the run does with a field's text beyond reading it, for the field's tooltip.
QString fieldToolTip(const FieldInfo& info) {
    // Named as messages name it: "池壁厚度 h4 (mm)".
    QString tip = QString::fromStdString(fieldTitle(info));
    if (info.range.check != RangeCheck::Never)
        tip += QStringLiteral("\n范围：") + QString::fromStdString(fieldRangeText(info));
    if (info.field == Field::Hw)
        tip +=
            QStringLiteral("\n计算时池内水位取池壁高度 H0（按满池计算），此处的输入不参与计算。");
    if (info.field == Field::n1)
        tip += QStringLiteral("\n开口水池（顶板厚度 h2 = 0）不设支柱，计算时支柱数取 0。");
    return tip;
}

QComboBox* inputField(QWidget* group, const form::FieldPlace& place) {
    const FieldInfo& info = fieldInfo(place.field);
    caption(group, qstr(info.label), place.label, place.centred);
    auto* box = new PickField(group);
    box->setObjectName(qstr(info.name));
    box->setToolTip(fieldToolTip(info));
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

QString verse() {
    QStringList lines;
    for (const char16_t* line : form::verseLines)
        lines << QString::fromUtf16(line);
    return lines.join(u'\n');
}

// The verse box and the four credit lines are made with the window but hidden, and shown once
// the window has been painted (addLateParts): the verse and two of the credit lines are the only
// things drawn in Kai, a face the rest of the window does not use, and the credit lines shape
// glyphs found nowhere else in it. Hidden, they touch no face: a hidden text box lays out
// nothing and a hidden label measures nothing.
QTextEdit* verseBox(QWidget* parent) {
    auto* box = placed(new QTextEdit(parent), "Text1", form::verse);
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

QLabel* credit(QWidget* parent, const form::Credit& line) {
    auto* label = new QLabel(QString::fromUtf16(line.text), parent);
    label->setObjectName(QString::fromLatin1(line.name));
    label->setVisible(false);
    if (line.script) label->setFont(face(liFace, 12));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(colours);
    label->move(twips(line.left), twips(line.top));
    return label;
}

std::array<QLabel*, 4> credits(QWidget* parent) {
    std::array<QLabel*, 4> labels{};
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = credit(parent, form::credits[i]);
    return labels;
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

QPushButton* button(QWidget* parent, const form::Button& kind) {
    auto* b =
        placed(new QPushButton(QString::fromUtf16(kind.text), parent), kind.name, kind.place());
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

// A red frame drawn over a field's edge, that lets the mouse through to the field.
class FieldOutline final : public QWidget {
  public:
    explicit FieldOutline(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("refusedFieldOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void around(QWidget* field) {
        setParent(field->parentWidget());
        setGeometry(field->geometry().adjusted(-2, -2, 2, 2));
        raise();
        show();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(QColor(192, 0, 0), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

InputWindow::InputWindow(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(windowCaption);
    setFont(face(songFace, 9));
    setAcceptDrops(true);

    // The controls' places are those of the client area below the menu bar.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    auto* sketch =
        new PictureView(QStringLiteral(":/pictures/sketch.svg"), form::sketch.rect(), client);
    sketch->setObjectName(QStringLiteral("Image1"));
    buildGroups(client);
    verse_ = verseBox(client);
    credits_ = credits(client);
    buildButtons(client);
    strip_ = new VerdictStrip(client);
    strip_->setGeometry(0, twips(form::height), twips(form::width), VerdictStrip::stripHeight());
    // Shown with its first verdicts, once the window is on the screen.
    strip_->setVisible(false);
    outline_ = new FieldOutline(client);
    fillPickLists();
    buildMenus();

    // The window grows by the menu bar, as tall as the window's layout makes it, and by the
    // strip below the form.
    move(twips(form::left), twips(form::top));
    const int width = twips(form::width);
    const int bar = menuBar()->heightForWidth(width);
    setFixedSize(width, twips(form::height) + VerdictStrip::stripHeight() +
                            (bar > 0 ? bar : menuBar()->sizeHint().height()));
}

InputWindow::~InputWindow() = default;

void InputWindow::buildMenus() {
    // In the window's face, as menus are on the desktops the program was drawn for: the theme's
    // menu face would be one more face to load at the start.
    menuBar()->setFont(font());
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->setFont(font());
    QAction* open = file->addAction(QStringLiteral("打开…"), this, &InputWindow::openChosenFile);
    open->setObjectName(QStringLiteral("openAction"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* save = file->addAction(QStringLiteral("保存"), this, [this] { this->save(); });
    save->setObjectName(QStringLiteral("saveAction"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* saveAs = file->addAction(QStringLiteral("另存为…"), this, [this] { this->saveAs(); });
    saveAs->setObjectName(QStringLiteral("saveAsAction"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QMenu* recent = file->addMenu(QStringLiteral("最近打开的文件"));
    recent->setObjectName(QStringLiteral("recentMenu"));
    recent->setFont(font());
    // Filled when it opens: the start reads no settings. Never empty, or it would not open.
    recent->addAction(QStringLiteral("（无）"))->setEnabled(false);
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    file->addSeparator();
    QAction* project =
        file->addAction(QStringLiteral("工程信息…"), this, &InputWindow::editProject);
    project->setObjectName(QStringLiteral("projectAction"));
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("退出"), this, [this] { exitProgram(); });
    quit->setObjectName(QStringLiteral("exitAction"));

    QMenu* calculation = menuBar()->addMenu(QStringLiteral("计算"));
    calculation->setObjectName(QStringLiteral("calculationMenu"));
    calculation->setFont(font());
    QAction* design =
        calculation->addAction(QStringLiteral("配筋及裂缝验算…"), this, &InputWindow::editDesign);
    design->setObjectName(QStringLiteral("designAction"));
}

const io::DesignChoice& InputWindow::design() const {
    // Nothing open is never modified: taking the kept choice marks nothing.
    if (!std::exchange(designRead_, true) && !doc_.isOpen()) doc_.setDesign(storedDesignChoice());
    return doc_.design();
}

void InputWindow::editDesign() {
    ReinforcementDialog dialog(dialogs_, design(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    doc_.setDesign(dialog.choice());
    storeDesignChoice(doc_.design());
    updateTitle();
    verdictsDue();
}

void InputWindow::editProject() {
    ProjectDialog dialog(dialogs_, doc_.project(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    doc_.setProject(dialog.texts());
    updateTitle();
}

const io::ProjectTexts& InputWindow::project() const {
    return doc_.project();
}

void InputWindow::fillRecentMenu(QMenu* menu) {
    menu->clear();
    const QStringList files = recentFiles();
    if (files.isEmpty()) menu->addAction(QStringLiteral("（无）"))->setEnabled(false);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        QString shown =
            menu->fontMetrics().elidedText(shownPath(path), Qt::ElideMiddle, twips(7200));
        shown.replace(u'&', QStringLiteral("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
}

void InputWindow::openRecentFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        removeRecentFile(path);
        dialogs_.warning(
            this, QStringLiteral("文件不存在"),
            QStringLiteral("文件“%1”已不存在，已从最近打开的文件中删除。").arg(shownPath(path)));
        return;
    }
    openFile(path);
}

void InputWindow::buildGroups(QWidget* client) {
    std::array<QGroupBox*, 4> groups{};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const QByteArray name = "Frame" + QByteArray::number(int(i) + 1);
        groups[i] = placed(new QGroupBox(client), name.constData(), form::groups[i]);
    }
    for (const form::FieldPlace& place : form::fields) {
        QComboBox* box = inputField(groups[place.group], place);
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        fields_[std::size_t(place.field)] = box;
    }
    buildOptions(groups[form::columns.group], form::columns);
    buildOptions(groups[form::groundWater.group], form::groundWater);
}

void InputWindow::buildOptions(QWidget* group, const form::OptionPair& pair) {
    caption(group, QString::fromUtf16(pair.caption.text), pair.caption.place);
    auto* on = placed(new QRadioButton(QString::fromUtf16(pair.on.text), group), pair.onName,
                      pair.on.place);
    auto* off = placed(new QRadioButton(QString::fromUtf16(pair.off.text), group), pair.offName,
                       pair.off.place);
    on->setChecked(true);
    options_[std::size_t(pair.which)] = {on, off};
    // "无" or "否" stands for 0 in both fields of the pair and locks them, keeping what they
    // held; "有" or "是" unlocks them and gives them back what they held.
    for (const bool choice : {true, false})
        connect(choice ? on : off, &QRadioButton::toggled, this,
                [this, which = pair.which, choice](bool checked) {
                    if (!checked || doc_.isPairOn(which) == choice) return;
                    doc_.setPairOn(which, choice);
                    showPairs();
                    showFieldTexts(doc_.fields());
                });
}

void InputWindow::buildButtons(QWidget* client) {
    QPushButton* calc = button(client, form::calculate);
    calc->setDefault(true);
    connect(calc, &QPushButton::clicked, this, &InputWindow::calculate);
    QPushButton* quit = button(client, form::exit);
    exitCursor(quit);
    connect(quit, &QPushButton::clicked, this, [this] { exitProgram(); });
    QPushButton* notes = button(client, form::description);
    connect(notes, &QPushButton::clicked, this, &InputWindow::showDescription);
}

void InputWindow::fillPickLists() {
    for (Field f : form::pickListOrder)
        for (std::string_view pick : fieldInfo(f).picks)
            field(f)->addItem(qstr(pick));
    // Filling a list puts its first item in the field; the defaults are not always in the list.
    showFieldTexts(Fields{});
    for (const FieldInfo& info : fieldTable())
        connect(field(info.field), &QComboBox::editTextChanged, this,
                [this, f = info.field](const QString& text) {
                    doc_.setField(f, text.toStdString());
                    updateTitle();
                    verdictsDue();
                });
}

void InputWindow::verdictsDue() {
    if (std::exchange(verdictsDue_, true)) return;
    QMetaObject::invokeMethod(this, &InputWindow::showVerdicts, Qt::QueuedConnection);
}

void InputWindow::showVerdicts() {
    verdictsDue_ = false;
    const Fields& typed = doc_.fields();
    const RunResult run =
        runCalculation(typed, {}, RunOptions{design().sectionSix, design().settings});
    if (run) {
        strip_->showRun(*run, typed);
        outline_->hide();
    } else {
        strip_->showRefusal(run.error());
        if (QComboBox* box = field(run.error().field))
            outline_->around(box);
        else
            outline_->hide();
    }
    emit verdictsShown();
}

QComboBox* InputWindow::field(Field f) const {
    return fields_[std::size_t(f)];
}

QComboBox* InputWindow::field(std::string_view name) const {
    const FieldInfo* info = findField(name);
    return info ? field(info->field) : nullptr;
}

void InputWindow::showFieldTexts(const Fields& fields) {
    for (const FieldInfo& info : fieldTable()) {
        const QString text = QString::fromStdString(fields.*info.text);
        QComboBox* box = field(info.field);
        if (box->currentText() != text) box->setEditText(text);
    }
}

void InputWindow::showPairs() {
    for (const io::OptionPair pair : {io::OptionPair::Columns, io::OptionPair::GroundWater}) {
        const bool on = doc_.isPairOn(pair);
        options_[std::size_t(pair)][on ? 0 : 1]->setChecked(true);
        for (Field f : io::pairFields(pair))
            field(f)->setEnabled(on);
    }
}

QString InputWindow::filePath() const {
    return doc_.path() ? QFile::decodeName(doc_.path()->c_str()) : QString();
}

bool InputWindow::isModified() const {
    return doc_.isModified();
}

void InputWindow::updateTitle() {
    if (!doc_.isOpen()) return setWindowTitle(windowCaption);
    setWindowTitle(windowCaption + QStringLiteral(" - ") + QString::fromStdString(doc_.name()) +
                   (doc_.isModified() ? QStringLiteral("*") : QString()));
}

bool InputWindow::openFile(const QString& path) {
    // A file without a design object writes books without the section; the settings the
    // dialog would show stay the user's.
    Result<io::InputDocument> opened =
        io::InputDocument::openFile(nativePath(path), design().settings);
    if (!opened) {
        dialogs_.warning(this, QStringLiteral("无法打开"),
                         QString::fromStdString(opened.error().message));
        return false;
    }
    if (!changesSettled()) return false;
    doc_ = std::move(*opened);
    designRead_ = true;
    showPairs();
    showFieldTexts(doc_.fields());
    verdictsDue();
    addRecentFile(path);
    updateTitle();
    QStringList notes;
    for (const std::string& note : doc_.openNotes())
        notes << QString::fromStdString(note);
    // A field the run would refuse (out of its range, not a number) is named now, rather than
    // at the first 计算, and the focus goes to it.
    const Status check = checkFields(doc_.fields());
    const bool refused = !check && field(check.error().field);
    if (refused)
        notes << QStringLiteral("输入文件“%1”中的输入不能计算：%2")
                     .arg(shownPath(path), QString::fromStdString(check.error().message));
    if (!notes.isEmpty())
        dialogs_.message(this, refused ? QStringLiteral("输入错误") : QStringLiteral("已取默认值"),
                         notes.join(u'\n'));
    if (refused) focusField(check.error().field);
    return true;
}

void InputWindow::openAtStart(const std::optional<QString>& file) {
    if (file) openFile(*file);
}

void InputWindow::openChosenFile() {
    const std::optional<QString> path =
        dialogs_.openFileName(this, {inputFileFilter(), inputSuffix, filePath()});
    if (path) openFile(*path);
}

bool InputWindow::save() {
    return doc_.path() ? writeFile({}) : saveAs();
}

bool InputWindow::saveAs() {
    const std::optional<QString> path =
        dialogs_.saveFileName(this, {inputFileFilter(), inputSuffix, filePath()});
    if (!path || !writeFile(*path)) return false;
    addRecentFile(*path);
    return true;
}

bool InputWindow::writeFile(const QString& path) {
    design(); // the kept choice, when nothing was open, is saved as the file's design object
    // What a newer version added to the file stays in it.
    const Status written = path.isEmpty() ? doc_.save() : doc_.saveAs(nativePath(path));
    if (!written) {
        dialogs_.warning(this, QStringLiteral("无法保存"),
                         QString::fromStdString(written.error().message));
        return false;
    }
    updateTitle();
    return true;
}

bool InputWindow::changesSettled() {
    if (!isModified()) return true;
    const QString question =
        QStringLiteral("输入已经改动，是否保存到“%1”？").arg(QString::fromStdString(doc_.name()));
    switch (dialogs_.askToSave(this, QStringLiteral("输入已改动"), question)) {
    case SaveAnswer::Save:
        return save();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void InputWindow::calculate() {
    const RunOptions options{design().sectionSix, design().settings};
    Result<RunOutput> run = io::runToReportFile(doc_.fields(), io::currentDateText(), options);
    if (!run) return refuse(run.error());
    // A run that rewrites Hw or n1 is a change like a typed one.
    doc_.setFields(run->fields);
    showFieldTexts(run->fields);
    showReport(std::make_shared<const RunOutput>(std::move(*run)));
    hide();
}

void InputWindow::refuse(const Error& error) {
    dialogs_.warning(this, refusalTitle(error), QString::fromStdString(error.message));
    focusField(error.field);
}

void InputWindow::focusField(std::string_view name) {
    if (QComboBox* box = field(name)) {
        box->setFocus(Qt::OtherFocusReason);
        box->lineEdit()->selectAll();
    }
}

void InputWindow::showReport(std::shared_ptr<const RunOutput> run) {
    if (!results_) {
        results_ = std::make_unique<ResultsWindow>(dialogs_);
        connect(results_.get(), &ResultsWindow::returned, this, &QWidget::show);
    }
    results_->showBook(std::move(run), doc_.project(), filePath());
    results_->show();
}

void InputWindow::showDescription() {
    if (!description_) {
        description_ = std::make_unique<DescriptionWindow>();
        connect(description_.get(), &DescriptionWindow::confirmed, this, &QWidget::show);
    }
    description_->show();
    hide();
}

bool InputWindow::exitProgram() {
    if (!changesSettled()) return false;
    endProgram();
    return true;
}

void InputWindow::endProgram() {
    // Hidden, not closed: closing the description window would show this one again; and the
    // quit closes only the windows still shown.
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
    QMainWindow::paintEvent(event);
}

void InputWindow::addLateParts() {
    // Only the window manager shows the icon, in the frame and the task list; drawing it from
    // its SVG, and loading the icon plugin that does, can wait for the window.
    setWindowIcon(QIcon(QStringLiteral(":/pictures/input-icon.svg")));
    // The strip and its first verdicts too: the start runs nothing before the window is on the
    // screen.
    strip_->show();
    verdictsDue();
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
    // A field would take a dropped file's name as its text; an input file opens instead.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (draggedInputFile(static_cast<QDragMoveEvent*>(event)->mimeData())) {
            static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
            return true;
        }
        break;
    case QEvent::Drop:
        if (draggedInputFile(static_cast<QDropEvent*>(event)->mimeData())) {
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void InputWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (draggedInputFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void InputWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (draggedInputFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void InputWindow::dropEvent(QDropEvent* event) {
    const std::optional<QString> path = draggedInputFile(event->mimeData());
    if (!path) return event->ignore();
    event->acceptProposedAction();
    // Once the drop is over: the source waits for its end, and opening may ask questions.
    QMetaObject::invokeMethod(
        this, [this, file = *path] { openFile(file); }, Qt::QueuedConnection);
}

void InputWindow::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        calculate();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void InputWindow::closeEvent(QCloseEvent* event) {
    if (!changesSettled()) return event->ignore();
    event->accept();
    endProgram();
}

QString inputFileFilter() {
    return QStringLiteral("Varkel 输入文件 (*.varkel)");
}

} // namespace varkel::app
