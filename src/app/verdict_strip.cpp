#include "app/verdict_strip.h"

#include "app/qstr.h"
#include "app/twips.h"
#include "run/glance.h"

#include <QLabel>

#include <string>
#include <string_view>

namespace varkel::app {
namespace {

// Rows of the strip in twips, from its top edge.
constexpr int rowHeight = 255;
constexpr int rowTop(int row) {
    return 60 + row * rowHeight;
}
constexpr int columnWidth = 4920;

const QColor sufficient(0, 128, 0);
const QColor insufficient(192, 0, 0);

// A line's words, in the colour of its standing: the colour only repeats them.
void say(QLabel* label, const QString& text, Standing standing) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, standing == Standing::Passes  ? sufficient
                                           : standing == Standing::Fails ? insufficient
                                                                         : QColor(Qt::black));
    label->setPalette(colours);
    label->setText(text);
    label->setToolTip(text);
}

} // namespace

VerdictStrip::VerdictStrip(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("verdictStrip"));
    setFrameShape(QFrame::StyledPanel);
    // Two columns: the checks, section 六 beside 局部抗浮, the walls' moments; then the note.
    const auto cell = [](int row, int column) {
        return twipsRect(120 + column * columnWidth, rowTop(row), columnWidth - 120, rowHeight);
    };
    // In the order of the topics.
    static_assert(int(GlanceTopic::SectionSix) == 5 && int(GlanceTopic::Note) == 6);
    verdicts_ = {
        label("bearingVerdict", cell(0, 0)),       label("overallFloatingVerdict", cell(0, 1)),
        label("localFloatingVerdict", cell(1, 0)), label("wallHMoment", cell(2, 0)),
        label("wallBMoment", cell(2, 1)),          label("sectionSixVerdict", cell(1, 1))};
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
    refusal_->hide();
    // Each label once: section 六's stays empty when the book does not include the section.
    std::array<const GlanceLine*, std::tuple_size_v<decltype(verdicts_)>> placed{};
    QStringList notes;
    const std::vector<GlanceLine> lines = glance(run, typed);
    for (const GlanceLine& line : lines) {
        if (line.topic == GlanceTopic::Note)
            notes << qstr(line.words);
        else
            placed[static_cast<std::size_t>(line.topic)] = &line;
    }
    for (std::size_t i = 0; i < verdicts_.size(); ++i) {
        if (placed[i])
            say(verdicts_[i], qstr(placed[i]->text()), placed[i]->standing);
        else
            say(verdicts_[i], QString(), Standing::Informs);
        verdicts_[i]->show();
    }
    say(note_, notes.join(QStringLiteral("；")), Standing::Informs);
}

void VerdictStrip::showRefusal(const Error& error) {
    for (QLabel* l : verdicts_)
        l->hide();
    say(refusal_, QString::fromStdString(error.message), Standing::Fails);
    say(note_, QString(), Standing::Informs);
    refusal_->show();
}

} // namespace varkel::app
