// The strip under the input window's buttons: what the book of the fields as they stand would
// conclude, from a run that writes nothing, or why there is no such book.
#pragma once

#include "numbers/error.h"
#include "run/run.h"

#include <QFrame>

#include <array>

class QLabel;

namespace varkel::app {

class VerdictStrip final : public QFrame {
    Q_OBJECT
  public:
    explicit VerdictStrip(QWidget* parent);

    // The run at a glance (run/glance.h): 地基承载力 with R0 against R, 整体抗浮 and 局部抗浮,
    // each wall's largest moment, section 六's worst verdict when the book has the section; and
    // a note when the run takes other texts than those typed (Hw, and n1 of an open pool).
    void showRun(const RunOutput& run, const Fields& typed);
    // The message of a run that was refused, in place of the verdicts.
    void showRefusal(const Error& error);

    // Its height in the window, whatever it shows.
    static int stripHeight();

  private:
    QLabel* label(const char* name, QRect place);

    // By GlanceTopic: bearing, overall and local anti-floating, the H and the B wall, section 六.
    std::array<QLabel*, 6> verdicts_{};
    QLabel* note_;
    QLabel* refusal_;
};

} // namespace varkel::app
