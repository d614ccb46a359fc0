// The dialog of the reinforcement and crack-width section: what it shows, what it refuses, and
// what the window keeps of it, also for the next window.
#include "app/fake_dialogs.h"
#include "app/golden_books.h"
#include "app/input_window.h"
#include "app/qstr.h"
#include "app/reinforcement_dialog.h"
#include "app/user_settings.h"
#include "app/window_setup.h"
#include "design/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace varkel::app;
using namespace varkel::app::testing;

namespace {

QString shownText(QWidget* editor) {
    if (auto* list = qobject_cast<QComboBox*>(editor)) return list->currentText();
    return static_cast<QLineEdit*>(editor)->text();
}

void setText(QWidget* editor, const QString& text) {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        const int index = list->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        list->setCurrentIndex(index);
    } else {
        static_cast<QLineEdit*>(editor)->setText(text);
    }
}

} // namespace

class ReinforcementDialogTest : public QObject {
    Q_OBJECT

    WindowSetup setup_;
    FakeDialogs dialogs_;

    static QWidget* editor(QWidget* dialog, std::string_view name) {
        return dialog->findChild<QWidget*>(qstr(name));
    }

  private slots:
    void init() {
        dialogs_ = FakeDialogs();
        UserSettings().clear();
    }

    // Every setting under its caption, as the default text: a pick list of the choices, or a
    // line edit for a number; the section is off.
    void showsTheDefaults() {
        const ReinforcementDialog dialog(dialogs_, storedDesignChoice());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("配筋及裂缝验算"));
        const varkel::design::SettingTexts defaults;
        QStringList captions;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            captions << label->text();
        for (const varkel::design::SettingInfo& setting : varkel::design::settingTable()) {
            QWidget* shown = editor(const_cast<ReinforcementDialog*>(&dialog), setting.name);
            QVERIFY2(shown, setting.name.data());
            QVERIFY(captions.contains(qstr(varkel::design::settingCaption(setting))));
            QCOMPARE(shownText(shown), QString::fromStdString(defaults.*setting.text));
            if (setting.choices.empty()) {
                QVERIFY(qobject_cast<QLineEdit*>(shown));
                const QString range = qstr(setting.name) + "Range";
                QCOMPARE(dialog.findChild<QLabel*>(range)->text(), qstr(setting.range));
                continue;
            }
            auto* list = qobject_cast<QComboBox*>(shown);
            QVERIFY(list && !list->isEditable());
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            QStringList choices;
            for (std::string_view c : setting.choices)
                choices << qstr(c);
            QCOMPARE(items, choices);
        }
        auto* section = dialog.findChild<QCheckBox*>("section");
        QCOMPARE(section->text(), QStringLiteral("计算书包括第六节 配筋及裂缝验算"));
        QVERIFY(!section->isChecked());
        QCOMPARE(dialog.choice(), varkel::io::DesignChoice{});
    }

    void refusesABadSetting_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("cover below 15") << "cover"
                                        << "10"
                                        << "保护层厚度 c (mm) (cover)";
        QTest::newRow("cover not a number") << "cover"
                                            << "3 5"
                                            << "(cover)";
        QTest::newRow("gamma above 2") << "gamma"
                                       << "2.5"
                                       << "荷载分项系数 γ (gamma)";
        QTest::newRow("psiq 0") << "psiq"
                                << "0"
                                << "(psiq)";
        QTest::newRow("psiq empty") << "psiq"
                                    << ""
                                    << "(psiq)";
        QTest::newRow("dT above 30") << "dT"
                                     << "35"
                                     << "池壁内外温差 ΔT (°C) (dT) 须在 0 到 30 之间";
        QTest::newRow("dT below 0") << "dT"
                                    << "-1"
                                    << "(dT)";
    }

    // A bad setting is named in a warning; the dialog stays open with the focus on it.
    void refusesABadSetting() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, named);
        ReinforcementDialog dialog(dialogs_, {});
        dialog.show();
        testing::waitForActive(&dialog);
        auto* edit = qobject_cast<QLineEdit*>(editor(&dialog, name.toStdString()));
        QVERIFY(edit);
        edit->setText(text);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialogs_.warnings.size(), 1);
        QVERIFY2(dialogs_.warnings[0].contains(named), qPrintable(dialogs_.warnings[0]));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->selectedText(), text);
    }

    // A kept text that is no choice as written is shown as it is: "0.2" is the choice 0.20 and
    // is taken, a steel grade of another version is refused with the focus on its list.
    void keptTextsThatAreNoChoice() {
        varkel::io::DesignChoice kept;
        kept.settings.wlim = "0.2";
        kept.settings.steel = "HRB500";
        ReinforcementDialog dialog(dialogs_, kept);
        dialog.show();
        testing::waitForActive(&dialog);
        QCOMPARE(shownText(editor(&dialog, "wlim")), QStringLiteral("0.2"));
        QCOMPARE(shownText(editor(&dialog, "steel")), QStringLiteral("HRB500"));
        dialog.accept();
        QCOMPARE(dialogs_.warnings.size(), 1);
        QVERIFY2(dialogs_.warnings[0].contains("(steel)"), qPrintable(dialogs_.warnings[0]));
        QCOMPARE(QApplication::focusWidget(), editor(&dialog, "steel"));
        setText(editor(&dialog, "steel"), "HRB335");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.choice().settings.wlim, "0.2");
        QCOMPARE(dialog.choice().settings.steel, "HRB335");
    }

    void bookFollowsTheCheck_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("book");
        QTest::newRow("on") << true << "design-default.tmp";
        QTest::newRow("off, settings changed") << false << "default.tmp";
    }

    // Checked, the run writes section 六; unchecked, the book is the one it always was.
    void bookFollowsTheCheck() {
        QFETCH(bool, on);
        QFETCH(QString, book);
        InputWindow form(dialogs_);
        whenModalShown<ReinforcementDialog>([on](ReinforcementDialog* dialog) {
            if (!on) setText(editor(dialog, "cover"), "50");
            dialog->findChild<QCheckBox*>("section")->setChecked(on);
            dialog->accept();
        });
        form.editDesign();
        QCOMPARE(form.design().sectionSix, on);
        form.calculate();
        QVERIFY(dialogs_.warnings.isEmpty());
        QVERIFY(reportWithGoldenDate() == fileBytes(golden(book)));
        QCOMPARE(reportWithGoldenDate().contains(gbkBytes("六.配 筋 及 裂 缝 验 算")), on);
    }

    // A kept setting that cannot be read (the settings file edited by hand) refuses the run,
    // naming it, section on or off.
    void unreadableKeptSettingRefusesTheRun() {
        varkel::io::DesignChoice kept;
        kept.settings.cover = "5";
        storeDesignChoice(kept);
        InputWindow form(dialogs_);
        form.show();
        form.calculate();
        QCOMPARE(dialogs_.warnings.size(), 1);
        QVERIFY2(dialogs_.warnings[0].contains("(cover)"), qPrintable(dialogs_.warnings[0]));
        QVERIFY(form.isVisible());
    }

    // OK keeps the settings for this window and the next; cancel keeps nothing.
    void okKeepsTheSettingsAcrossWindows_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("cancel") << false;
    }

    void okKeepsTheSettingsAcrossWindows() {
        QFETCH(bool, ok);
        auto form = std::make_unique<InputWindow>(dialogs_);
        form->show();
        testing::waitForActive(form.get());
        whenModalShown<ReinforcementDialog>([ok](ReinforcementDialog* dialog) {
            setText(editor(dialog, "concrete"), "C40");
            setText(editor(dialog, "bar"), "16");
            setText(editor(dialog, "cover"), "40");
            setText(editor(dialog, "outer"), "竖向");
            dialog->findChild<QCheckBox*>("section")->setChecked(true);
            const auto button = ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
            dialog->findChild<QDialogButtonBox*>()->button(button)->click();
        });
        form->findChild<QAction*>("designAction")->trigger();
        varkel::io::DesignChoice expected;
        if (ok) {
            expected.sectionSix = true;
            expected.settings.concrete = "C40";
            expected.settings.bar = "16";
            expected.settings.cover = "40";
            expected.settings.outer = "竖向";
        }
        QCOMPARE(form->design(), expected);
        QVERIFY(dialogs_.warnings.isEmpty());
        form.reset();
        QCOMPARE(storedDesignChoice(), expected);
        InputWindow next(dialogs_);
        QCOMPARE(next.design(), expected);
        // The next dialog starts from what was kept.
        varkel::io::DesignChoice shown;
        whenModalShown<ReinforcementDialog>([&shown](ReinforcementDialog* dialog) {
            shown = dialog->choice();
            dialog->reject();
        });
        next.editDesign();
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(ReinforcementDialogTest)
#include "reinforcement_dialog_test.moc"
