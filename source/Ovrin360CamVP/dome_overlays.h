// The dome overlays' text: where each line goes in the square canvas over a fulldome pass, and
// the frame numbers it shows.
#pragma once

#include "Ovrin360CamVP/image_areas.h"
#include "Ovrin360CamVP/render_effect_state.h"
#include "c4d_basetime.h"
#include "c4d_clipmap.h"
#include "c4d_string.h"

#include <vector>

// The frame of time t at frameRate: trunc(floor(frameRate·numerator) / floor(denominator)).
// A zero floor of the denominator, or a value beyond the Int32 range or not finite, gives the
// nearest representable frame (0 for NaN) instead of an undefined conversion.
Int32 OverlayFrame(const BaseTime& t, Float frameRate);

// The lines of the information block: document name, resolution, total time and frames,
// frame rate and the current date and time.
String OverlayInfoText(const OverlaySettings& overlay, const Area& renderArea);

// One line of the overlay text: the font, its size, the top-left corner of the line's box (see
// GeClipMap) in the square canvas over the dome (side n = the dome's diameter, origin top left),
// and the line's height and width in that font.
struct PlacedText {
    GE_FONT_DEFAULT font = GE_FONT_DEFAULT_SYSTEM;
    Float size = 0;
    Int32 x = 0;
    Int32 y = 0;
    Int32 height = 0;
    Int32 width = 0;
    String text;
};

// Places every text overlay the settings switch on: the overlay text at the top left, the
// information block right-aligned at the top right, timecode and frame number at the bottom left,
// the product name under the built-in logo. map measures the text (its font is left at the last
// one used).
std::vector<PlacedText> LayOutOverlayText(GeClipMap& map, const OverlaySettings& overlay,
                                          const Area& renderArea);

// Whether the settings draw any text.
Bool AnyOverlayText(const OverlaySettings& overlay);

// The logo's area: the corner square widened (or heightened) inwards by the image's aspect.
Area LogoArea(const Area& logoCorner, const Area& renderArea);
