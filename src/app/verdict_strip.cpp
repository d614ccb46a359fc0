#include "app/verdict_strip.h"

#include "app/twips.h"
#include "calc/summary.h"
#include "numbers/quantity.h"

#include <QLabel>

#include <string>
#include <string_view>

namespace varkel::app {
namespace {

QString qstr(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Rows of the strip in twips, from its top edge.
constexpr int rowHeight = 255;
constexpr int rowTop(int row) {
    return 60 + row * rowHeight;
}
constexpr int columnWidth = 4920;

const QColor sufficient(0, 128, 0);
const QColor insufficient(192, 0, 0);

// A verdict's words: the colour only repeats them.
enum class Tone { Plain, Sufficient, Insufficient };

void say(QLabel* label, const QString& text, Tone tone) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, tone == Tone::Sufficient     ? sufficient
                                           : tone == Tone::Insufficient ? insufficient
                                                                        : QColor(Qt::black));
    label->setPalette(colours);
    label->setText(text);
    label->setToolTip(text);
}

// A compared check: its verdict, then the figures the book compares, with the sign that holds.
void sayCheck(QLabel* label, const QString& check, Verdict v, const QString& ifSufficient,
              const QString& ifInsufficient) {
    switch (v) {
    case Verdict::Sufficient:
        return say(label, check + QStringLiteral(" 满足：") + ifSufficient, Tone::Sufficient);
    case Verdict::Insufficient:
        return say(label, check + QStringLiteral(" 不满足：") + ifInsufficient, Tone::Insufficient);
    case Verdict::NotNeeded:
        return say(label, check + QStringLiteral(" 不需验算"), Tone::Plain);
    case Verdict::NoColumns:
        return say(label, check + QStringLiteral(" 不需验算（无支柱）"), Tone::Plain);
    case Verdict::None:
        break;
    }
    say(label, check + QStringLiteral(" 无结论"), Tone::Plain);
}

QString trimmed(const std::string& text) {
    return qstr(text).trimmed();
}

QString wallLine(const char* wall, const WallSummary& w) {
    const QString name = QString::fromUtf8(wall);
    if (w.refersToH) return name + QStringLiteral(" 同H边");
    if (!w.largest) return name + QStringLiteral(" 不计算弯矩");
    QString line = name + QStringLiteral(" 最大弯矩 %1 = %2 kN·m")
                              .arg(qstr(w.largest->name), trimmed(w.largest->value.text));
    if (w.wallCase) line += QStringLiteral("（%1）").arg(qstr(wallCaseText(*w.wallCase)));
    return line;
}

// Section 六 at a glance: its worst verdict with the wall, direction and face it stands at; when
// every face suffices, the face whose crack is the widest (the first of equal ones).
QString sectionSixLine(const design::SectionSix& six, Tone& tone) {
    const std::optional<design::FaceVerdict> worst = design::worstVerdict(six);
    if (!worst) {
        tone = Tone::Plain;
        return QStringLiteral("配筋及裂缝 不计算");
    }
    const auto crackOf = [](const design::FaceDesign& f) -> const design::Figure* {
        const design::Trial* t = f.design.chosen();
        return t && t->crack ? &t->crack->wmax : nullptr;
    };
    design::Wall wall = worst->wall;
    design::Direction direction = worst->direction;
    design::Face face = worst->face;
    const design::FaceDesign* shown = worst->design;
    if (worst->outcome == design::Outcome::Satisfied) {
        for (design::Wall w : {design::Wall::H, design::Wall::B}) {
            const design::WallDesign& d = six.wall(w);
            if (d.kind != design::WallDesign::Kind::Designed) continue;
            for (const design::WallDirection& dir : d.directions)
                for (const design::FaceDesign& f : dir.faces) {
                    const design::Figure* crack = crackOf(f);
                    const design::Figure* widest = crackOf(*shown);
                    if (crack && (!widest || crack->value > widest->value)) {
                        wall = w;
                        direction = dir.direction;
                        face = f.face;
                        shown = &f;
                    }
                }
        }
    }
    QString where = QStringLiteral("%1 %2 %3")
                        .arg(qstr(design::wallName(wall)), qstr(design::directionName(direction)),
                             qstr(design::faceName(face)));
    if (worst->outcome == design::Outcome::TooThin) where += QStringLiteral(" 壁厚不足");
    if (const design::Figure* crack = crackOf(*shown))
        where += QStringLiteral(" wmax = %1 mm").arg(qstr(crack->text));
    const bool satisfied = worst->outcome == design::Outcome::Satisfied;
    tone = satisfied ? Tone::Sufficient : Tone::Insufficient;
    return (satisfied ? QStringLiteral("配筋及裂缝 满足：最不利 ")
                      : QStringLiteral("配筋及裂缝 不满足：")) +
           where;
}

} // namespace

VerdictStrip::VerdictStrip(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("verdictStrip"));
    setFrameShape(QFrame::StyledPanel);
    // Two columns: the checks, section 六 beside 局部抗浮, the walls' moments; then the note.
    const auto cell = [](int row, int column) {
        return twipsRect(120 + column * columnWidth, rowTop(row), columnWidth - 120, rowHeight);
    };
    checks_ = {label("bearingVerdict", cell(0, 0)), label("overallFloatingVerdict", cell(0, 1)),
               label("localFloatingVerdict", cell(1, 0))};
    sectionSix_ = label("sectionSixVerdict", cell(1, 1));
    walls_ = {label("wallHMoment", cell(2, 0)), label("wallBMoment", cell(2, 1))};
    note_ = label("runNote", twipsRect(120, rowTop(3), 9840, rowHeight));
    refusal_ = label("refusal", twipsRect(120, rowTop(0), 9840, 3 * rowHeight));
    refusal_->setWordWrap(true);
    refusal_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    refusal_->hide(); // until a run is refused
}

int VerdictStrip::stripHeight() {
    return twips(rowTop(4) + 60);
}

QLabel* VerdictStrip::label(const char* name, QRect place) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(place);
    l->setTextFormat(Qt::PlainText);
    return l;
}

void VerdictStrip::showRun(const RunOutput& run, const Fields& typed) {
    const Summary& s = run.summary;
    refusal_->hide();
    const QString R = trimmed(run.fields.R);
    sayCheck(checks_[0], QStringLiteral("地基承载力"), s.bearing,
             QStringLiteral("R0 = %1 < R = %2 kPa").arg(s.R0).arg(R),
             QStringLiteral("R0 = %1 ≥ R = %2 kPa").arg(s.R0).arg(R));
    const QString KfFw = qstr(numberText(s.antiFloating.KfFw));
    sayCheck(checks_[1], QStringLiteral("整体抗浮"), s.antiFloating.overall,
             QStringLiteral("Fk = %1 > Kf·Fw = %2 kN").arg(s.Fk).arg(KfFw),
             QStringLiteral("Fk = %1 ≤ Kf·Fw = %2 kN").arg(s.Fk).arg(KfFw));
    sayCheck(checks_[2], QStringLiteral("局部抗浮"), s.antiFloating.local,
             QStringLiteral("G1 = %1 > Fw1 = %2 kN/m²").arg(s.G1).arg(s.Fw1),
             QStringLiteral("G1 = %1 ≤ Fw1 = %2 kN/m²").arg(s.G1).arg(s.Fw1));
    say(walls_[0], wallLine("H边", s.walls.H), Tone::Plain);
    say(walls_[1], wallLine("B边", s.walls.B), Tone::Plain);
    if (run.sectionSix) {
        Tone tone = Tone::Plain;
        const QString line = sectionSixLine(*run.sectionSix, tone);
        say(sectionSix_, line, tone);
    } else {
        say(sectionSix_, QString(), Tone::Plain);
    }
    QStringList notes;
    if (run.fields.Hw != typed.Hw)
        notes << QStringLiteral("池内水位按池深 H0 = %1 mm 计算").arg(trimmed(run.fields.H0));
    if (run.fields.n1 != typed.n1)
        notes
            << QStringLiteral("开口水池按无支柱计算（支柱数 n1 = %1）").arg(trimmed(run.fields.n1));
    say(note_, notes.join(QStringLiteral("；")), Tone::Plain);
    for (QLabel* l : {checks_[0], checks_[1], checks_[2], walls_[0], walls_[1], sectionSix_})
        l->show();
}

void VerdictStrip::showRefusal(const Error& error) {
    for (QLabel* l : {checks_[0], checks_[1], checks_[2], walls_[0], walls_[1], sectionSix_})
        l->hide();
    say(refusal_, QString::fromStdString(error.message), Tone::Insufficient);
    say(note_, QString(), Tone::Plain);
    refusal_->show();
}

} // namespace varkel::app
