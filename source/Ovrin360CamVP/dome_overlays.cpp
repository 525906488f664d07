// The text of the dome overlays and the logo's place.
#include "dome_overlays.h"

#include "Ovrin360CamVP/ovp_ids.h"
#include "ge_math.h"
#include "ovrin/ovrin_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The factor of the margin, 0.005 as the single-precision value it is kept in.
constexpr Float marginFactor = Float(0.005f);

// Lines placed in font at size; a font that is not installed keeps the map's previous one.
struct Pen {
    // The clip map measures every line, and any font Use sets on it stays set after the layout
    // returns.
    GeClipMap& map;
    std::vector<PlacedText>& placed;
    // The font and size last set on the map; size stays 0 until a Use succeeds.
    GE_FONT_DEFAULT font = GE_FONT_DEFAULT_SYSTEM;
    Float size = 0;

    // The recorded font and size change only when both the default-font lookup and SetFont
    // succeed, so each placed line carries the font the map is really using.
    void Use(GE_FONT_DEFAULT f, Float s) {
        BaseContainer description;
        if (GeClipMap::GetDefaultFont(f, &description) && map.SetFont(&description, s)) {
            font = f;
            size = s;
        }
    }
    // Height and width are measured in the map's current font, so a line must be placed after the
    // Use for its font.
    void Place(Int32 x, Int32 y, const String& text) {
        placed.push_back({font, size, x, y, map.GetTextHeight(), map.GetTextWidth(text), text});
    }
};

} // namespace

// For example, frameRate 25 and time 3/2: floor(25·3) = 75, divided by 2 gives 37.5, truncated to
// frame 37.
Int32 OverlayFrame(const BaseTime& t, Float frameRate) {
    const Float denominator = std::floor(t.GetDenominator());
    if (denominator == 0.0)
        return 0;
    return SAFEINT32(std::floor(frameRate * t.GetNumerator()) / denominator);
}

Bool AnyOverlayText(const OverlaySettings& o) {
    return o.showInfo || o.showText || o.showFrameNumber || o.showTimecode ||
           o.logoMode == OVRINVP_LOGO_OWN;
}

String OverlayInfoText(const OverlaySettings& o, const Area& renderArea) {
    std::string name = o.documentName.GetFile().GetString().GetStdString();
    if (name.empty())
        name = "<Document>";
    // The exact duration as one fraction over the product of the denominators: min 0/1 and max
    // 10/1 give (10·1 − 0·1)/(1·1) = 10.
    const BaseTime total(o.documentMaxTime.GetNumerator() * o.documentMinTime.GetDenominator() -
                             o.documentMinTime.GetNumerator() * o.documentMaxTime.GetDenominator(),
                         o.documentMaxTime.GetDenominator() * o.documentMinTime.GetDenominator());
    // In Int64: the difference of two Int32 frames plus one always fits.
    const Int64 frames = Int64(OverlayFrame(o.documentMaxTime, o.frameRate)) + 1 -
                         Int64(OverlayFrame(o.documentMinTime, o.frameRate));
    // Frames are counted inclusively: min frame 0 and max frame 250 show 251.
    const Int32 shownFrames = Int32(std::clamp<Int64>(frames, std::numeric_limits<Int32>::min(),
                                                      std::numeric_limits<Int32>::max()));
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.2f", o.frameRate);
    const std::string text = name + "\n" + "Resolution: " + std::to_string(renderArea.width) +
                             " x " + std::to_string(renderArea.height) + "\n" +
                             "Total Time: " + formatTimecode(total, o.frameRate) + "\n" +
                             "Total Frames: " + formatFrameNumber(shownFrames) + "\n" +
                             "Frame Rate: " + rate + "\n" + formatTime();
    return String(text);
}

std::vector<PlacedText> LayOutOverlayText(GeClipMap& map, const OverlaySettings& o,
                                          const Area& renderArea) {
    const Float diameter = o.domeDiameter;
    // n is the canvas side and m the margin: a diameter of 2000 gives n = 2000 and m = 10.
    const Int32 n = SAFEINT32(diameter);
    const Int32 m = SAFEINT32(diameter * marginFactor);
    std::vector<PlacedText> placed;
    Pen pen{map, placed};
    // textSize is a percentage of the diameter: 2 on a 2000 dome is size 40.
    pen.Use(GE_FONT_DEFAULT_SYSTEM, diameter / 100.0 * o.textSize);

    if (o.showText) {
        const Int32 h = map.GetTextHeight();
        const std::vector<String> lines = splitString(o.overlayText);
        for (size_t i = 0; i < lines.size(); ++i)
            pen.Place(m, m + Int32(i) * h, lines[i]);
    }
    if (o.showInfo) {
        const Int32 h = map.GetTextHeight();
        const std::vector<String> lines = splitString(OverlayInfoText(o, renderArea));
        for (size_t i = 0; i < lines.size(); ++i)
            pen.Place(n - (map.GetTextWidth(lines[i]) + m), m + Int32(i) * h, lines[i]);
    }
    // Lines stack upwards from n − 2m in a monospaced font of diameter/30. With n = 2000, m = 10
    // and h = 60, the timecode sits at y 1920 and the frame number above it at 1860.
    if (o.showTimecode || o.showFrameNumber) {
        pen.Use(GE_FONT_DEFAULT_MONOSPACED, diameter / 30.0);
        const Int32 h = map.GetTextHeight();
        const Int32 x = 3 * m;
        Int32 y = n - 2 * m;
        if (o.showTimecode) {
            y -= h;
            pen.Place(x, y, String(formatTimecode(o.overlayTime, o.frameRate)));
        }
        if (o.showFrameNumber) {
            y -= h;
            pen.Place(x, y, String(formatFrameNumber(OverlayFrame(o.overlayTime, o.frameRate))));
        }
    }
    if (o.logoMode == OVRINVP_LOGO_OWN) {
        pen.Use(GE_FONT_DEFAULT_SYSTEM, diameter / 75.0);
        const String name("Ovrin 360 Cam");
        const Int32 h = map.GetTextHeight();
        // The name is centred in the right-hand corner square: diameter 2000, cornerSize 200 and
        // width 100 give x = 50 + 1800 = 1850.
        const Int32 x =
            SAFEINT32((o.cornerSize - map.GetTextWidth(name)) * 0.5 + (diameter - o.cornerSize));
        pen.Place(x, n - (h + m), name);
    }
    return placed;
}

Area LogoArea(const Area& logoCorner, const Area& renderArea) {
    Area l = logoCorner;
    const Float aspect = renderArea.aspect;
    // Only the start corner moves, so the logo grows left or up from the fixed end. Corner width
    // 100 with aspect 2 starts at end.x − 200; an aspect of 1, 0 or less leaves the square as it
    // is.
    if (aspect > 1)
        l.start.x = l.end.x - aspect * l.width;
    else if (aspect < 1 && aspect > 0)
        l.start.y = l.end.y - l.height / aspect;
    l.Update();
    return l;
}
