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

// One line drawn into the overlay canvas: the font, its size and the top-left corner of the
// line's box (see GeClipMap).
struct PlacedText {
    GE_FONT_DEFAULT font = GE_FONT_DEFAULT_SYSTEM;
    Float size = 0;
    Int32 x = 0;
    Int32 y = 0;
    Int32 height = 0; // the line's text height
    Int32 width = 0;  // and its width
    String text;
};

// Draws every text overlay the settings switch on into map (an n × n canvas, n = the dome's
// diameter, being drawn): the overlay text at the top left, the information block right-aligned
// at the top right, timecode and frame number at the bottom left, the product name under the
// built-in logo. placed, when given, receives each line as drawn.
void DrawOverlayText(GeClipMap& map, const OverlaySettings& overlay, const Area& renderArea,
                     std::vector<PlacedText>* placed = nullptr);

// Whether the settings draw any text.
Bool AnyOverlayText(const OverlaySettings& overlay);

// The logo's area: the corner square widened (or heightened) inwards by the image's aspect.
Area LogoArea(const Area& logoCorner, const Area& renderArea);
