#include "app/reinforcement_dialog.h"

#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/qstr.h"
#include "app/user_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varkel::app {
namespace {

const QString sectionKey = QStringLiteral("design/section");

QString settingKey(const design::SettingInfo& setting) {
    return QStringLiteral("design/") + qstr(setting.name);
}

QString text(const QWidget* widget) {
    if (auto* list = qobject_cast<const QComboBox*>(widget)) return list->currentText();
    return static_cast<const QLineEdit*>(widget)->text();
}

QWidget* settingEditor(const design::SettingInfo& setting, const std::string& shown,
                       QWidget* parent) {
    const QString value = QString::fromStdString(shown);
    QWidget* editor = nullptr;
    if (setting.choices.empty()) {
        editor = new QLineEdit(value, parent);
    } else {
        auto* list = new QComboBox(parent);
        for (std::string_view choice : setting.choices)
            list->addItem(qstr(choice));
        // A text that is no choice as written ("0.2" for 0.20, or one of a later version) is
        // shown as it is: the dialog refuses it if it cannot be read.
        if (list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            list->addItem(value);
        list->setCurrentText(value);
        editor = list;
    }
    editor->setObjectName(qstr(setting.name));
    return editor;
}

} // namespace

io::DesignChoice storedDesignChoice() {
    const UserSettings stored;
    io::DesignChoice choice;
    choice.sectionSix = stored.value(sectionKey, false).toBool();
    for (const design::SettingInfo& setting : design::settingTable()) {
        const QVariant value = stored.value(settingKey(setting));
        if (value.isValid()) choice.settings.*setting.text = value.toString().toStdString();
    }
    return choice;
}

void storeDesignChoice(const io::DesignChoice& choice) {
    UserSettings stored;
    stored.setValue(sectionKey, choice.sectionSix);
    for (const design::SettingInfo& setting : design::settingTable())
        stored.setValue(settingKey(setting), QString::fromStdString(choice.settings.*setting.text));
}

ReinforcementDialog::ReinforcementDialog(Dialogs& dialogs, const io::DesignChoice& choice,
                                         QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("designDialog"));
    setWindowTitle(QStringLiteral("配筋及裂缝验算"));
    setFont(face(songFace, 9));
    // Caption, editor and, for a number, its range as its message would name it.
    auto* grid = new QGridLayout;
    const auto& table = design::settingTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int row = int(i);
        settings_[i] = settingEditor(table[i], choice.settings.*table[i].text, this);
        auto* caption = new QLabel(qstr(design::settingCaption(table[i])), this);
        caption->setBuddy(settings_[i]);
        grid->addWidget(caption, row, 0);
        grid->addWidget(settings_[i], row, 1);
        if (table[i].range.empty()) continue;
        auto* range = new QLabel(qstr(table[i].range), this);
        range->setObjectName(qstr(table[i].name) + QStringLiteral("Range"));
        grid->addWidget(range, row, 2);
    }
    section_ = new QCheckBox(QStringLiteral("计算书包括第六节 配筋及裂缝验算"), this);
    section_->setObjectName(QStringLiteral("section"));
    section_->setChecked(choice.sectionSix);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReinforcementDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReinforcementDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(section_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

io::DesignChoice ReinforcementDialog::choice() const {
    io::DesignChoice choice;
    choice.sectionSix = section_->isChecked();
    const auto& table = design::settingTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        choice.settings.*table[i].text = text(settings_[i]).toStdString();
    return choice;
}

void ReinforcementDialog::accept() {
    const Result<design::Settings> read = design::readSettings(choice().settings);
    if (read) return QDialog::accept();
    dialogs_.warning(this, QStringLiteral("输入错误"),
                     QString::fromStdString(read.error().message));
    const auto& table = design::settingTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name != read.error().field) continue;
        settings_[i]->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(settings_[i])) edit->selectAll();
    }
}

} // namespace varkel::app
