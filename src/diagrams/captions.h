// Every text beyond ASCII that the moment diagrams draw. The glyphs of the pictures are made
// from this file when the program is built (diagram-glyphs reads each character in it), so a
// text of the diagrams stands here or it has no glyphs.
#pragma once

#include <string_view>

namespace varkel::diagrams::caption {

inline constexpr std::string_view hWall = "H边";
inline constexpr std::string_view bWall = "B边";

// The title: the wall, what the picture is, its load case and the unit of its numbers.
inline constexpr std::string_view wallPicture = "池壁弯矩示意图";
inline constexpr std::string_view external = "（池外土、水压力作用下）";
inline constexpr std::string_view insideWater = "（池内水压力作用下）";
inline constexpr std::string_view unit = "单位：KN-m";

inline constexpr std::string_view horizontalStrip = "水平板带";
inline constexpr std::string_view verticalStrip = "竖向板带";
inline constexpr std::string_view positiveBelow = "正值画在轴线下方";
inline constexpr std::string_view positiveRight = "正值画在轴线右方";

// Which strip of a wall, where it has more than one in a direction.
inline constexpr std::string_view upperOneWay = "上部水平单向板";
inline constexpr std::string_view lowerPlate = "下部双向板";
inline constexpr std::string_view lowerPlateFreeEdge = "下部双向板自由边";
inline constexpr std::string_view middle = "中部";
inline constexpr std::string_view freeEdge = "自由边";
inline constexpr std::string_view topFreeEdge = "壁顶自由边";
inline constexpr std::string_view corners = "角隅";

// The ends of a vertical strip.
inline constexpr std::string_view topSlab = "顶板";
inline constexpr std::string_view bottomSlab = "底板";
inline constexpr std::string_view freeTop = "自由";

// So that nobody reads the curves as a plate solution.
inline constexpr std::string_view schematic =
    "示意：曲线按均布荷载板带的形状连接计算书所印弯矩，并非板的解";

// A wall without a picture of its own.
inline constexpr std::string_view refersToH = "池壁：内力同H边，弯矩示意图见H边池壁";
inline constexpr std::string_view noMoments = "池壁：第五节未计算弯矩（计算从略），无弯矩示意图";

// Section 六's governing moment of a face.
inline constexpr std::string_view outerFace = "外侧";
inline constexpr std::string_view innerFace = "内侧";
inline constexpr std::string_view governs = "控制";

} // namespace varkel::diagrams::caption
