// A book at a glance: what the book of a run concludes, in a few short lines, for the input
// window's verdict strip and the browser page's verdict line. The words are written here once;
// how a line is coloured or laid out is the view's.
#pragma once

#include "calc/fields.h"
#include "run/run.h"

#include <string>
#include <string_view>
#include <vector>

namespace varkel {

// A verdict that holds (满足), one that does not (不满足, 壁厚不足), or words that compare nothing:
// a check not needed, a wall's largest moment, a note.
enum class Standing { Passes, Fails, Informs };

// What a line is about, for a view that gives each its own place.
enum class GlanceTopic { Bearing, OverallFloating, LocalFloating, WallH, WallB, SectionSix, Note };

struct GlanceLine {
    GlanceTopic topic = GlanceTopic::Note;
    // "地基承载力", "整体抗浮", "局部抗浮", "H边", "B边", "配筋及裂缝"; empty for a note.
    std::string_view label;
    // The verdict ("满足", "不需验算", "同H边"), the moment ("最大弯矩 My0 = -7.02 kN·m"), or
    // the note itself.
    std::string words;
    // What the words rest on, empty when nothing: the figures compared with the sign that holds
    // between them ("R0 = 46 < R = 90 kPa"), why a check is not needed ("无支柱"), the wall's
    // case ("双向板"), where section 六's verdict stands ("H边 水平 外侧 wmax = 0.12 mm").
    std::string detail;
    Standing standing = Standing::Informs;

    // The line as one text: "地基承载力 满足：R0 = 46 < R = 90 kPa" (a verdict's figures after a
    // colon), "局部抗浮 不需验算（无支柱）" and "H边 最大弯矩 My0 = -7.02 kN·m（双向板）" (what
    // informs in brackets), a note as it is.
    std::string text() const;
};

// The lines of a run, in this order: 地基承载力 with R0 against R, 整体抗浮 with Fk against
// Kf·Fw, 局部抗浮 with G1 against Fw1, the H and the B wall's largest moment with its symbol as
// section 五 prints it, section 六's worst verdict with its wall, direction and face when the
// book includes the section (when every face suffices, the face with the widest crack), then a
// note for each text the run took in place of the one typed: Hw by H0, and n1 by 0 in an open
// pool. typed holds the texts the run was given.
std::vector<GlanceLine> glance(const RunOutput& run, const Fields& typed);

} // namespace varkel
