#include "app/project_dialog.h"

#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/qstr.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varkel::app {

ProjectDialog::ProjectDialog(Dialogs& dialogs, const io::ProjectTexts& texts, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("projectDialog"));
    setWindowTitle(QStringLiteral("工程信息"));
    setFont(face(songFace, 9));
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const io::ProjectText& t = io::projectTexts()[i];
        edits_[i] = new QLineEdit(QString::fromStdString(texts.*t.member), this);
        edits_[i]->setObjectName(qstr(t.name));
        // Room for the longest text the book's header takes.
        edits_[i]->setMinimumWidth(edits_[i]->fontMetrics().averageCharWidth() * 2 * 30);
        form->addRow(qstr(t.label) + QStringLiteral("："), edits_[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProjectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProjectDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

io::ProjectTexts ProjectDialog::texts() const {
    io::ProjectTexts texts;
    for (std::size_t i = 0; i < edits_.size(); ++i)
        texts.*io::projectTexts()[i].member = edits_[i]->text().toStdString();
    return texts;
}

void ProjectDialog::accept() {
    const io::ProjectTexts shown = texts();
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const io::ProjectText& t = io::projectTexts()[i];
        const Status checked = io::checkProjectText(t, shown.*t.member);
        if (checked) continue;
        dialogs_.warning(this, QStringLiteral("输入错误"),
                         QString::fromStdString(checked.error().message));
        edits_[i]->setFocus(Qt::OtherFocusReason);
        edits_[i]->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace varkel::app
